// Listing the machine's ports for the port box: the order, duplicates, and what a listing that
// cannot be read leaves behind.
#include <QTest>

#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/scratch_port_list.h"
#include "ui/port/serial_ports.h"

// Checks port names in two stages: SortedPortNames on names given directly, then ListSerialPorts
// reading a scratch source that the test fills itself. The result list is an in-out argument, so
// several tests put entries in it beforehand to tell replacing, emptying and leaving alone apart.
class SerialPortsTest : public QObject {
  Q_OBJECT

 private slots:
  void sortsAsTextWithoutCase_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    // Digits compare as characters, not as numbers: "COM10" comes before "COM2" because '1' is
    // less than '2' at the fourth character.
    QTest::newRow("COM ports") << QStringList{"COM2", "COM10", "COM1"}
                               << QStringList{"COM1", "COM10", "COM2"};
    QTest::newRow("Linux ports") << QStringList{"ttyUSB0", "ttyS2", "ttyS10", "ttyS0"}
                                 << QStringList{"ttyS0", "ttyS10", "ttyS2", "ttyUSB0"};
    // A comparison by character code would give COMa, comB, coma2, since 'B' is less than 'a'.
    // Ignoring case puts coma2 before comB.
    QTest::newRow("case is no order")
        << QStringList{"comB", "COMa", "coma2"} << QStringList{"COMa", "coma2", "comB"};
    QTest::newRow("duplicates stay")
        << QStringList{"COM3", "COM1", "COM3"} << QStringList{"COM1", "COM3", "COM3"};
    QTest::newRow("none") << QStringList{} << QStringList{};
  }
  void sortsAsTextWithoutCase() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    std::vector<std::string> given;
    for (const QString& name : names)
      given.push_back(name.toStdString());
    QCOMPARE(ui::SortedPortNames(given), sorted);
  }

  void listsTheMachinesPortsSorted() {
    ui_test::ScratchPortList machine;
    for (const char* name : {"ttyUSB0", "ttyS2", "ttyS10", "ttyS0"})
      machine.Add(QString::fromLatin1(name));
    QStringList list{"replaced"};
    ui::ListSerialPorts(list, machine.Source());
    QCOMPARE(list, QStringList({"ttyS0", "ttyS10", "ttyS2", "ttyUSB0"}));
  }

#ifndef Q_OS_WIN
  // Both names have an entry under dev, so only the device folder under sys/class/tty can make the
  // difference.
  void aConsoleIsNoSerialPort() {
    ui_test::ScratchFolder root;
    root.MakeFolder("sys/class/tty/ttyS0/device");
    root.MakeFile("dev/ttyS0");
    root.MakeFolder("sys/class/tty/tty1");  // a console: no device behind it
    root.MakeFile("dev/tty1");
    QStringList list;
    ui::ListSerialPorts(list, root.PathText());
    QCOMPARE(list, QStringList({"ttyS0"}));
  }
#endif

  void emptyListingEmptiesTheList() {
    ui_test::ScratchPortList machine;
    QStringList list{"replaced"};
    ui::ListSerialPorts(list, machine.Source());
    QCOMPARE(list, QStringList());
  }

  void unreadableListingLeavesTheListAsItWas() {
    ui_test::ScratchFolder nowhere;
    QStringList list{"kept", "as it was"};
    // The path names a folder that is never made, so reading fails instead of finding no ports.
    // The two outcomes must stay distinct: no ports empties the list, a failure keeps both entries
    // in their order.
    ui::ListSerialPorts(list, (nowhere.Path() + "/no-such-root").toStdString());
    QCOMPARE(list, QStringList({"kept", "as it was"}));
  }
};

QTEST_APPLESS_MAIN(SerialPortsTest)
#include "serial_ports_test.moc"
