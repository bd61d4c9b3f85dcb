// The log's file names from their pattern: each field, port names made safe for a file name on
// both systems, the names the pattern's matcher takes for its own, and a name taken already.
#include <QFile>
#include <QTest>

#include "tests/ui/support/scratch_folder.h"
#include "ui/log/log_file_maker.h"
#include "ui/log/log_name_pattern.h"

namespace {

// Month, day, hour, minute and second all differ, so swapped fields show in a name, and each is a
// single digit, so a missing leading zero shows too.
const QDateTime kAt(QDate(2025, 1, 2), QTime(3, 4, 5));

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class LogNamePatternTest : public QObject {
  Q_OBJECT

 private slots:
  // MakeLogFile does not create missing parent folders: it returns null and gives the cause in
  // reason. Only a non-empty reason is checked here, not its wording.
  void aFolderThatCannotBeMadeSaysWhy() {
    ui_test::ScratchFolder folder;
    int counter = 1;
    QString name;
    QString reason;
    const auto file =
        ui::MakeLogFile(folder.Path() + QStringLiteral("/no/such/"), "%n", QStringLiteral("COM1"),
                        kAt, QStringLiteral(".bin"), counter, name, reason);
    QVERIFY(!file);
    // The name is filled in even on failure, so a caller can tell which path could not be opened.
    QCOMPARE(name, folder.Path() + QStringLiteral("/no/such/001.bin"));
    QVERIFY(!reason.isEmpty());
  }

  void eachFieldStandsForItsPart_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("name");
    QTest::newRow("the default: the capture's names")
        << ui::kDefaultLogPattern << "COM1" << 1 << "Cap250102030405.bin";
    QTest::newRow("port, date and time") << "%port_%Y%m%d_%H%M%S"
                                         << "COM3" << 1 << "COM3_20250102_030405.bin";
    QTest::newRow("two-digit year") << "%y"
                                    << "COM3" << 1 << "25.bin";
    // Three digits are a minimum width: 7 is padded to 007, while 1234 in the next row keeps all
    // four.
    QTest::newRow("the counter, three digits and more") << "log_%n"
                                                        << "COM3" << 7 << "log_007.bin";
    QTest::newRow("a large counter") << "log_%n"
                                     << "COM3" << 1234 << "log_1234.bin";
    // "%%" gives one percent sign, and "%q", being no field, stays as both its characters:
    // "100%%_%q" becomes "100%_%q".
    QTest::newRow("a percent sign, and one before no field") << "100%%_%q"
                                                             << "COM3" << 1 << "100%_%q.bin";
    QTest::newRow("a percent sign at the end") << "a%"
                                               << "COM3" << 1 << "a%.bin";
    QTest::newRow("a Linux device: its folder left out") << "%port"
                                                         << "/dev/ttyUSB0" << 1 << "ttyUSB0.bin";
    // Only the leading "/dev/" is dropped; the slashes after it become "_", which keeps the name a
    // single path component.
    QTest::newRow("a device deeper under /dev: its slashes made safe")
        << "%port"
        << "/dev/serial/by-id/usb-FTDI" << 1 << "serial_by-id_usb-FTDI.bin";
    // The three characters "://" give one "_" and the ":" before 2217 another; "%H" then adds 03.
    QTest::newRow("a network port: a run of : and / is one _")
        << "%port_%H"
        << "rfc2217://host:2217" << 1 << "rfc2217_host_2217_03.bin";
    QTest::newRow("what Windows refuses") << "%port"
                                          << "a<b>c\"d|e?f*g\\h" << 1 << "a_b_c_d_e_f_g_h.bin";
    QTest::newRow("a control character") << "%port" << QStringLiteral("a\tb") << 1 << "a_b.bin";
    // The finished name is cleaned, not just the port, so a slash in the pattern cannot lead into
    // a subfolder.
    QTest::newRow("unsafe characters in the pattern itself") << "logs/%port:%H"
                                                             << "COM3" << 1 << "logs_COM3_03.bin";
    // Windows reserves names such as COM1 and NUL even with an extension, so the "_" goes before
    // ".bin", not after it.
    QTest::newRow("a device's own name gets a _") << "%port"
                                                  << "COM1" << 1 << "COM1_.bin";
    QTest::newRow("in any case") << "nul"
                                 << "COM1" << 1 << "nul_.bin";
    // The part before the first dot is what counts: "COM1.x" turns into "COM1_.x".
    QTest::newRow("a device's name before a dot") << "%port.x"
                                                  << "COM1" << 1 << "COM1_.x.bin";
    QTest::newRow("but not a longer name") << "%port"
                                           << "COM10" << 1 << "COM10.bin";
    // The matcher gets the same empty pattern below, so it has to fall back to the default as
    // well.
    QTest::newRow("an empty pattern is the default") << ""
                                                     << "COM1" << 1 << "Cap250102030405.bin";
  }
  void eachFieldStandsForItsPart() {
    QFETCH(QString, pattern);
    QFETCH(QString, port);
    QFETCH(int, counter);
    QFETCH(QString, name);
    const QString made = ui::LogFileName(pattern, port, kAt, counter, QStringLiteral(".bin"));
    QCOMPARE(made, name);
    // The pattern knows its own names, for any port and time.
    QVERIFY2(ui::LogNameMatcher(pattern, QStringLiteral(".bin")).match(made).hasMatch(),
             qPrintable(ui::LogNameMatcher(pattern, QStringLiteral(".bin")).pattern()));
  }

  void theMatcherTakesOnlyThePatternsNames_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("another port and time") << "%port_%Y%m%d_%H%M%S"
                                           << "ttyUSB1_20240229_235959.txt" << true;
    // The "-1" comes from MakeLogFile when a name is taken; without this match such a file would
    // not count as one of the pattern's.
    QTest::newRow("a name taken, then -1") << "%port_%Y%m%d"
                                           << "COM1_20240229-1.txt" << true;
    QTest::newRow("another extension") << "%port_%Y%m%d"
                                       << "COM1_20240229.bin" << false;
    // "2024022" has seven digits where "%Y%m%d" needs eight.
    QTest::newRow("a digit short") << "%port_%Y%m%d"
                                   << "COM1_2024022.txt" << false;
    QTest::newRow("letters for digits") << "%port_%Y%m%d"
                                        << "COM1_2024Feb29.txt" << false;
    QTest::newRow("another prefix") << "log_%n"
                                    << "old_001.txt" << false;
    // QRegularExpression::match finds a match anywhere in the text, so the expression must be
    // anchored at its end to refuse this.
    QTest::newRow("something after the name") << "log_%n"
                                              << "log_001.txt.bak" << false;
    // A match therefore does not prove that the log wrote the file.
    QTest::newRow("the default's names, a capture's too")
        << ui::kDefaultLogPattern << "Cap250102030405.txt" << true;
  }
  void theMatcherTakesOnlyThePatternsNames() {
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(ui::LogNameMatcher(pattern, QStringLiteral(".txt")).match(name).hasMatch(), matches);
  }

  // A name taken already is never written over: a counter counts on, any other name gets -1.
  void aNameTakenIsPassedOver_data() {
    // "there" lists files present beforehand, "made" the name expected, and "next" the counter's
    // value after the call.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("there");
    QTest::addColumn<QString>("made");
    QTest::addColumn<int>("next");
    QTest::newRow("free") << "%port_%H%M%S" << QStringList{} << "COM1_030405.bin" << 1;
    QTest::newRow("taken: -1") << "%port_%H%M%S" << QStringList{"COM1_030405.bin"}
                               << "COM1_030405-1.bin" << 1;
    QTest::newRow("taken twice: -2")
        << "%port_%H%M%S" << QStringList{"COM1_030405.bin", "COM1_030405-1.bin"}
        << "COM1_030405-2.bin" << 1;
    // From 1, the counter passes 001 and 002 and stops at 3, the number used, not the one after
    // it.
    QTest::newRow("a counter counts on past names taken")
        << "log_%n" << QStringList{"log_001.bin", "log_002.bin"} << "log_003.bin" << 3;
  }
  void aNameTakenIsPassedOver() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, there);
    QFETCH(QString, made);
    QFETCH(int, next);
    ui_test::ScratchFolder folder;
    for (const QString& name : there)
      folder.MakeFile(name, "theirs");
    // The counter goes in as the first number to try and comes back changed only where the pattern
    // has "%n".
    int counter = 1;
    QString name;
    QString reason;
    const auto file = ui::MakeLogFile(folder.Path() + u'/', pattern, QStringLiteral("COM1"), kAt,
                                      QStringLiteral(".bin"), counter, name, reason);
    QVERIFY2(file, qPrintable(reason));
    QCOMPARE(name, folder.Path() + u'/' + made);
    QCOMPARE(counter, next);
    for (const QString& taken : there)
      QCOMPARE(ui_test::FileContents(folder.Path() + u'/' + taken), QByteArray("theirs"));
  }
};

// Strings and files need no GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(LogNamePatternTest)
#include "log_name_pattern_test.moc"
