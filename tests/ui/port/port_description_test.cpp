// What the port box says a port is, and which ports under different names are one device; its
// drop-down calls back before it opens.
#include "ui/port/port_description.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTest>

#include "ui/port/port_combo_box.h"

// addColumn and QFETCH handle values by meta-type, so the struct is declared as one here, outside
// any namespace and ahead of its first use.
Q_DECLARE_METATYPE(platform::PortIdentity)

namespace {

// Sets four fields and leaves the others at their defaults. Without a fourth argument the by-id
// link stays empty, so such rows compare or describe by the first three strings alone.
platform::PortIdentity Usb(std::string vendor, std::string model, std::string serial,
                           std::string byId = {}) {
  platform::PortIdentity identity;
  identity.vendor = std::move(vendor);
  identity.model = std::move(model);
  identity.serialNumber = std::move(serial);
  identity.byIdLink = std::move(byId);
  return identity;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot with a _data partner runs once per row, and
// QFETCH finds its values by the column names given there.
class PortDescriptionTest : public QObject {
  Q_OBJECT

 private slots:
  void describes_data() {
    QTest::addColumn<platform::PortIdentity>("identity");
    QTest::addColumn<QString>("text");
    platform::PortIdentity pty;
    pty.pseudoTerminal = true;
    platform::PortIdentity windows;
    windows.friendlyName = "USB Serial Port (COM3)";
    QTest::newRow("pseudo-terminal") << pty << QStringLiteral("伪终端");
    QTest::newRow("USB, all known")
        << Usb("FTDI", "FT232R USB UART", "A50285BI") << "FTDI FT232R USB UART S/N A50285BI";
    // An empty serial number must take its "S/N" label and the joining blank with it.
    QTest::newRow("USB, no serial number") << Usb("QinHeng", "CH340", "") << "QinHeng CH340";
    QTest::newRow("USB, serial number only") << Usb("", "", "0001") << "S/N 0001";
    QTest::newRow("friendly name") << windows << "USB Serial Port (COM3)";
    QTest::newRow("nothing known") << platform::PortIdentity{} << "";
  }
  void describes() {
    QFETCH(platform::PortIdentity, identity);
    QFETCH(QString, text);
    QCOMPARE(ui::PortDescription(identity), text);
  }

  void missingMark() {
    QCOMPARE(ui::MarkedMissing("QinHeng CH340"), QStringLiteral("QinHeng CH340 （已拔出）"));
    // With no description before it, the mark must come without the leading blank seen in the line
    // above.
    QCOMPARE(ui::MarkedMissing(""), QStringLiteral("（已拔出）"));
  }

  void sameDevice_data() {
    QTest::addColumn<platform::PortIdentity>("a");
    QTest::addColumn<platform::PortIdentity>("b");
    QTest::addColumn<bool>("same");
    const std::string link = "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0";
    QTest::newRow("same serial number")
        << Usb("FTDI", "FT232R", "A1") << Usb("FTDI", "FT232R", "A1") << true;
    QTest::newRow("other serial number")
        << Usb("FTDI", "FT232R", "A1") << Usb("FTDI", "FT232R", "A2") << false;
    // Equal vendor and model are not enough: two adapters of one kind without serial numbers could
    // be different units, so the answer is false.
    QTest::newRow("no serial numbers, same kind")
        << Usb("QinHeng", "CH340", "") << Usb("QinHeng", "CH340", "") << false;
    QTest::newRow("same by-id link")
        << Usb("QinHeng", "CH340", "", link) << Usb("QinHeng", "CH340", "", link) << true;
    QTest::newRow("other by-id link")
        << Usb("QinHeng", "CH340", "", link) << Usb("QinHeng", "CH340", "", link + "x") << false;
    // All fields are equal here, but equal empty fields prove nothing, so two unknown ports do not
    // match.
    QTest::newRow("nothing known") << platform::PortIdentity{} << platform::PortIdentity{} << false;
  }
  void sameDevice() {
    QFETCH(platform::PortIdentity, a);
    QFETCH(platform::PortIdentity, b);
    QFETCH(bool, same);
    QCOMPARE(ui::SameDevice(a, b), same);
    // The order of the arguments must not matter, so each row is checked both ways round.
    QCOMPARE(ui::SameDevice(b, a), same);
  }

  void dropDownShowsTheNameThenTheDescription() {
    QStandardItemModel model;
    auto* described = new QStandardItem("ttyUSB0");  // the model's own
    described->setData("QinHeng CH340", ui::kPortDescriptionRole);
    model.appendRow(described);
    // No description is set on this item, so its text must be the bare name, without the two
    // joining blanks.
    model.appendRow(new QStandardItem("ttyS0"));
    QCOMPARE(ui::PortItemDelegate::ShownText(model.index(0, 0)),
             QStringLiteral("ttyUSB0  QinHeng CH340"));
    QCOMPARE(ui::PortItemDelegate::ShownText(model.index(1, 0)), QStringLiteral("ttyS0"));
  }

  // The filter may watch a box that has not made its drop-down yet (the box makes it when first
  // asked, and the making sends the box events of its own); the clicks and keys that open it
  // call back first, other events do not.
  void aFreshBoxCallsBackBeforeItsDropDownOpens() {
    QComboBox box;
    int calls = 0;
    ui::PopupOpeningFilter filter([&] { ++calls; }, nullptr);
    filter.Watch(box);
    box.addItems({"ttyS0", "ttyUSB0"});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_Down);  // moves the choice, opens nothing
    QCOMPARE(calls, 0);
    QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(calls, 1);
    // F4 has to find the drop-down closed to open it again.
    box.hidePopup();
    QTest::keyClick(&box, Qt::Key_F4);
    // The count runs on: one for the click and one for F4; a doubled callback would give more than
    // 2.
    QCOMPARE(calls, 2);
    box.hidePopup();
  }
};

// Creates the application object that the combo box needs before any slot runs.
QTEST_MAIN(PortDescriptionTest)
#include "port_description_test.moc"
