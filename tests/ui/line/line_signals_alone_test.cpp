// The line's signals without a window, over a component that is not open: the flow control kept
// between runs sets the component's properties at start and at each choice, and is kept by name;
// the menu holds the signals' items and then the flow control's; the line errors are counted per
// open; the component's events are let go with the object.
#include <QMenu>
#include <QTest>
#include <memory>
#include <optional>

#include "platform/serial_device.h"
#include "serial/comm.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/line/line_signals.h"

// The data tables below have columns of this enum, and QTest stores and fetches column values by
// their meta-type.
Q_DECLARE_METATYPE(ui::FlowControl)

namespace {

// Tests seed and read the settings under this key, so it must match the one ui::LineSignals uses;
// otherwise the seeded rows would start from no kept value.
const QString kKey = QStringLiteral("line/flow-control");

// What the line's signals are given, and what they told.
struct Fixture {
  // Leaves `line` empty, so a test can first seed the settings, the component or the menu and then
  // call Make().
  explicit Fixture(const QString& settingsFile) : settings(settingsFile) {}

  // Builds the object under test from what the fixture holds at that moment. Both callbacks
  // capture `this`, so a fixture must not be copied or moved once this has run.
  void Make() {
    line.emplace(
        comm, settings, menu,
        [this](const QString& text, const QString&, QMessageBox::Icon) { boxes << text; },
        [this] { ++flowChangesWhileOpen; });
  }

  serial::TComm comm;
  ui::SettingsStore settings;
  QMenu menu;
  QStringList boxes;
  int flowChangesWhileOpen = 0;
  // Declared last so that it is destroyed first: its destruction clears events on `comm`, which
  // must still exist then.
  std::optional<ui::LineSignals> line;
};

// Returns every checked item, not the first, so comparing with a one-name list catches both a
// missing check and a second one.
QStringList CheckedFlowItems(const ui::LineSignals& line) {
  QStringList checked;
  for (const ui::FlowControl flow : ui::kFlowControls)
    if (line.FlowItem(flow).isChecked()) checked << line.FlowItem(flow).objectName();
  return checked;
}

}  // namespace

class LineSignalsAloneTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder scratch_;

  QString SettingsFile() const { return scratch_.Path() + QStringLiteral("/settings.ini"); }

  // The component as the flow control was chosen before: each property the other way.
  static void SetTheOtherWay(serial::TComm& comm, ui::FlowControl flow) {
    // For XonXoff this gives RtsHandshake, CTS flow on and both XON/XOFF properties off, the
    // reverse of all four values CheckComponent expects. A property that Make() failed to write
    // would therefore show.
    comm.SetRtsControl(flow == ui::FlowControl::RtsCts ? serial::TRtsControl::RtsEnable
                                                       : serial::TRtsControl::RtsHandshake);
    comm.SetOutx_CtsFlow(flow != ui::FlowControl::RtsCts);
    comm.SetOutx_XonXoffFlow(flow != ui::FlowControl::XonXoff);
    comm.SetInx_XonXoffFlow(flow != ui::FlowControl::XonXoff);
  }

  // A failing QCOMPARE returns from this helper only: the test is marked as failed, but its caller
  // runs on.
  static void CheckComponent(const serial::TComm& comm, ui::FlowControl flow) {
    QCOMPARE(comm.RtsControl(), flow == ui::FlowControl::RtsCts ? serial::TRtsControl::RtsHandshake
                                                                : serial::TRtsControl::RtsEnable);
    QCOMPARE(comm.Outx_CtsFlow(), flow == ui::FlowControl::RtsCts);
    QCOMPARE(comm.Outx_XonXoffFlow(), flow == ui::FlowControl::XonXoff);
    QCOMPARE(comm.Inx_XonXoffFlow(), flow == ui::FlowControl::XonXoff);
  }

 private slots:
  // QTest runs this before each test and each data row, so no row sees a flow control kept by the
  // one before. A file that does not exist yet is no error here.
  void init() { QFile::remove(SettingsFile()); }

  void theKeptFlowControlSetsTheComponentAtStart_data() {
    QTest::addColumn<QString>("kept");  // null: nothing kept
    QTest::addColumn<ui::FlowControl>("flow");
    QTest::addColumn<QString>("label");
    QTest::newRow("nothing kept") << QString() << ui::FlowControl::None
                                  << QStringLiteral("流控：无");
    QTest::newRow("none") << QStringLiteral("none") << ui::FlowControl::None
                          << QStringLiteral("流控：无");
    QTest::newRow("rts-cts") << QStringLiteral("rts-cts") << ui::FlowControl::RtsCts
                             << QStringLiteral("流控：RTS/CTS");
    QTest::newRow("xon-xoff") << QStringLiteral("xon-xoff") << ui::FlowControl::XonXoff
                              << QStringLiteral("流控：XON/XOFF");
    // Names are matched with their case: this differs from "rts-cts" in nothing else, yet counts
    // as unknown and gives None.
    QTest::newRow("another case") << QStringLiteral("RTS-CTS") << ui::FlowControl::None
                                  << QStringLiteral("流控：无");
    QTest::newRow("unknown") << QStringLiteral("dsr-dtr") << ui::FlowControl::None
                             << QStringLiteral("流控：无");
  }
  void theKeptFlowControlSetsTheComponentAtStart() {
    QFETCH(QString, kept);
    QFETCH(ui::FlowControl, flow);
    QFETCH(QString, label);
    Fixture f(SettingsFile());
    // A null string leaves the key unwritten, which is a different case from keeping some text.
    // Seeding has to come before Make(), as the kept value is applied at construction.
    if (!kept.isNull()) f.settings.SetValue(kKey, kept);
    SetTheOtherWay(f.comm, flow);
    f.Make();
    QCOMPARE(f.line->Flow(), flow);
    CheckComponent(f.comm, flow);
    QCOMPARE(CheckedFlowItems(*f.line), QStringList{f.line->FlowItem(flow).objectName()});
    QCOMPARE(f.line->Panel.FlowText.Text(), label);
    QVERIFY(f.boxes.isEmpty());
  }

  void aChoiceIsKeptAndSetsTheComponent_data() {
    QTest::addColumn<QString>("kept");
    QTest::addColumn<ui::FlowControl>("chosen");
    QTest::addColumn<QString>("keptName");
    QTest::addColumn<bool>("open");
    QTest::newRow("closed: none to RTS/CTS")
        << QStringLiteral("none") << ui::FlowControl::RtsCts << QStringLiteral("rts-cts") << false;
    QTest::newRow("closed: RTS/CTS to none")
        << QStringLiteral("rts-cts") << ui::FlowControl::None << QStringLiteral("none") << false;
    QTest::newRow("open: none to XON/XOFF")
        << QStringLiteral("none") << ui::FlowControl::XonXoff << QStringLiteral("xon-xoff") << true;
    QTest::newRow("open: XON/XOFF to RTS/CTS")
        << QStringLiteral("xon-xoff") << ui::FlowControl::RtsCts << QStringLiteral("rts-cts")
        << true;
    // Choosing the item already checked still counts as a choice: with the port open, one call of
    // the callback is expected.
    QTest::newRow("open: RTS/CTS again") << QStringLiteral("rts-cts") << ui::FlowControl::RtsCts
                                         << QStringLiteral("rts-cts") << true;
  }
  void aChoiceIsKeptAndSetsTheComponent() {
    QFETCH(QString, kept);
    QFETCH(ui::FlowControl, chosen);
    QFETCH(QString, keptName);
    QFETCH(bool, open);
    {
      // The inner block destroys the fixture and its settings store before the file is read again
      // below.
      Fixture f(SettingsFile());
      f.settings.SetValue(kKey, kept);
      f.Make();
      // Only the signals object is told that the port is open; `comm` itself stays closed. The
      // second argument numbers the open.
      f.line->PortStateChanged(open, 1);
      f.line->FlowItem(chosen).trigger();
      QCOMPARE(f.line->Flow(), chosen);
      CheckComponent(f.comm, chosen);
      QCOMPARE(CheckedFlowItems(*f.line), QStringList{f.line->FlowItem(chosen).objectName()});
      QCOMPARE(f.line->Panel.FlowText.Text(), f.line->FlowItem(chosen).text());
      // The device may refuse a flow control it is given while open: the window looks.
      QCOMPARE(f.flowChangesWhileOpen, open ? 1 : 0);
    }
    // A new store on the same file shows that the choice reached the disk, not just the first
    // store's memory.
    QCOMPARE(ui::SettingsStore(SettingsFile()).Value(kKey).toString(), keptName);
  }

  void theMenuHoldsTheSignalsThenTheFlowControl() {
    Fixture f(SettingsFile());
    // An item already in the menu shows that the signals' items are added after it.
    f.menu.addAction(QStringLiteral("before"))->setObjectName(QStringLiteral("Before"));
    f.Make();
    QStringList items;
    for (const QAction* item : f.menu.actions())
      items << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
    QCOMPARE(items,
             (QStringList{"Before", "DtrAction", "RtsAction", "-", "SendBreakAction",
                          "HoldBreakAction", "-", "Flow none", "Flow rts-cts", "Flow xon-xoff"}));
    QCOMPARE(f.line->FlowItem(ui::FlowControl::XonXoff).text(), QStringLiteral("流控：XON/XOFF"));
  }

  void lineErrorsAreCountedPerOpen() {
    Fixture f(SettingsFile());
    f.Make();
    // Calls the component's handler directly, so no device is needed. The QVERIFY leaves the
    // lambda early if the handler is empty, before it could be called.
    const auto raise = [&f](serial::Cardinal errors) {
      QVERIFY(f.comm.OnReceiveError());
      f.comm.OnReceiveError()(f.comm, errors);
    };
    const ui::LineErrorCounts none{};
    f.line->PortStateChanged(true, 1);
    raise(platform::kErrorFrame | platform::kErrorBreak);
    raise(platform::kErrorOverrun | platform::kErrorRxOver);  // one overrun, however seen
    // The order is frame, parity, overrun, Break. The first call adds 1 to frame and Break, the
    // second 1 to overrun although two flags are set, giving 1, 0, 1, 1.
    const ui::LineErrorCounts first{1, 0, 1, 1};
    QCOMPARE(f.line->Panel.Counts(), first);
    QCOMPARE(f.line->Panel.ErrorCounts.text(),
             QStringLiteral("帧错误 1  校验错误 0  溢出 1  Break 1"));

    // Closed, the counts of the open that ended stay in view; told again of the same open, the
    // window has not opened anew.
    f.line->PortStateChanged(false, 1);
    QCOMPARE(f.line->Panel.Counts(), first);
    f.line->PortStateChanged(true, 1);
    QCOMPARE(f.line->Panel.Counts(), first);

    // A new open number clears the counts at once, before any error arrives.
    f.line->PortStateChanged(true, 2);
    QCOMPARE(f.line->Panel.Counts(), none);
    QCOMPARE(f.line->Panel.ErrorCounts.text(),
             QStringLiteral("帧错误 0  校验错误 0  溢出 0  Break 0"));
    raise(platform::kErrorRxParity);
    QCOMPARE(f.line->Panel.Counts(), (ui::LineErrorCounts{0, 1, 0, 0}));
  }

  void theComponentsEventsAreLetGoWithTheObject() {
    Fixture f(SettingsFile());
    f.Make();
    // Checked first, since the events being empty at the end proves nothing unless they were set.
    QVERIFY(f.comm.OnReceiveError());
    QVERIFY(f.comm.OnModemLinesChange());
    // `comm` outlives the object here, so a handler left behind would call into a destroyed one.
    f.line.reset();
    QVERIFY(!f.comm.OnReceiveError());
    QVERIFY(!f.comm.OnModemLinesChange());
  }
};

// Creates the application object that QMenu needs. The moc file is included after it because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(LineSignalsAloneTest)
#include "line_signals_alone_test.moc"
