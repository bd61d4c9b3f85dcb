// The send options alone, without a window: the bytes a send puts on the line by the line ending
// and checksum kept (text and hexadecimal, the send area's and a quick send's, in the encoding
// as it is at the send), a kept name it does not know, and the history of texts sent by hand
// kept a while after a send, and at once when the options go.
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>

#include "tests/ui/support/scratch_folder.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/send/send_options.h"

namespace {

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The options over a send area, its hexadecimal box and a menu of their own, with the settings
// in a scratch file; the encoding is whatever `encoding` holds at the send.
struct Options {
  explicit Options(const QString& file) : settings(file) {}
  void Make() {
    options = std::make_unique<ui::SendOptions>(menu, settings, area, hexBox,
                                                [this] { return encoding; });
  }
  QAction* Item(const QString& name) const { return menu.findChild<QAction*>(name); }

  ui::SettingsStore settings;
  QMenu menu;
  QPlainTextEdit area;
  QCheckBox hexBox;
  ui::TextEncoding encoding = ui::TextEncoding::Utf8;
  std::unique_ptr<ui::SendOptions> options;
};

}  // namespace

class SendOutputTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder scratch_;
  QString File() const { return scratch_.Path() + QStringLiteral("/settings.ini"); }

  // What another run would read from the settings file.
  QVariant Stored(const QString& key) const { return ui::SettingsStore(File()).Value(key); }

 private slots:
  void init() { QFile::remove(File()); }

  // Worked out by hand; the CRC over 01 03 00 00 00 0A is the one a Modbus device expects.
  void aSendGetsItsEndingOrItsChecksum_data() {
    QTest::addColumn<QString>("lineEnd");  // as kept
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("text, none") << "None"
                                << "SUM-8" << QByteArray("AT") << false << QByteArray("AT");
    QTest::newRow("text, CR") << "CR"
                              << "SUM-8" << QByteArray("AT") << false << QByteArray("AT\r");
    QTest::newRow("text, LF") << "LF"
                              << "None" << QByteArray("AT") << false << QByteArray("AT\n");
    QTest::newRow("text, CR LF") << "CR LF"
                                 << "CRC-32" << QByteArray("AT") << false << QByteArray("AT\r\n");
    QTest::newRow("text of hex digits stays text")
        << "CR"
        << "SUM-8" << QByteArray("01 02") << false << QByteArray("01 02\r");
    QTest::newRow("hex, none") << "CR LF"
                               << "None" << QByteArray("01 02") << true << QByteArray("\x01\x02");
    QTest::newRow("hex, SUM-8") << "CR LF"
                                << "SUM-8" << QByteArray("01 03 00 00 00 0A") << true
                                << QByteArray("\x01\x03\x00\x00\x00\x0A\x0E", 7);
    QTest::newRow("hex, XOR-8") << "None"
                                << "XOR-8" << QByteArray("01 03 00 00 00 0A") << true
                                << QByteArray("\x01\x03\x00\x00\x00\x0A\x08", 7);
    QTest::newRow("hex, CRC-16/MODBUS")
        << "None"
        << "CRC-16/MODBUS" << QByteArray("01 03 00 00 00 0A") << true
        << QByteArray("\x01\x03\x00\x00\x00\x0A\xC5\xCD", 8);
    QTest::newRow("empty text stays empty") << "CR LF"
                                            << "SUM-8" << QByteArray() << false << QByteArray();
    QTest::newRow("empty hex stays empty") << "CR LF"
                                           << "CRC-32" << QByteArray() << true << QByteArray();
    QTest::newRow("hex of separators alone stays empty")
        << "CR LF"
        << "SUM-8" << QByteArray(" , ") << true << QByteArray();
  }
  void aSendGetsItsEndingOrItsChecksum() {
    QFETCH(QString, lineEnd);
    QFETCH(QString, checksum);
    QFETCH(QByteArray, typed);
    QFETCH(bool, hex);
    QFETCH(QByteArray, output);
    {
      ui::SettingsStore kept(File());
      kept.SetValue(QStringLiteral("send/line-end"), lineEnd);
      kept.SetValue(QStringLiteral("send/checksum"), checksum);
      QVERIFY(kept.Sync());
    }
    Options sending(File());
    sending.Make();
    QVERIFY(sending.Item(QStringLiteral("LineEnd ") + lineEnd)->isChecked());
    QVERIFY(sending.Item(QStringLiteral("Checksum ") + checksum)->isChecked());
    QCOMPARE(Bytes(sending.options->SendOutput(typed, hex)), output);
    // The send area gives the same, by its box.
    sending.area.setPlainText(QString::fromLatin1(typed));
    sending.hexBox.setChecked(hex);
    QCOMPARE(Bytes(sending.options->SendAreaOutput()), output);
  }

  // The user's pick counts from the next send on and is kept under its name.
  void aPickedItemCountsAndIsKept() {
    Options sending(File());
    sending.Make();
    QCOMPARE(sending.options->LineEnd(), ui::SendLineEnd::None);
    sending.Item(QStringLiteral("LineEnd CR LF"))->trigger();
    sending.Item(QStringLiteral("Checksum CRC-8"))->trigger();
    QCOMPARE(sending.options->LineEnd(), ui::SendLineEnd::CrLf);
    QCOMPARE(sending.options->FrameChecksum(), ui::Checksum::Crc8);
    QCOMPARE(Bytes(sending.options->SendOutput("x", false)), QByteArray("x\r\n"));
    QCOMPARE(Stored(QStringLiteral("send/line-end")).toString(), QStringLiteral("CR LF"));
    QCOMPARE(Stored(QStringLiteral("send/checksum")).toString(), QStringLiteral("CRC-8"));
  }

  // A name this build does not know (a later version's, or edited by hand) is no choice at all.
  void anUnknownKeptNameSendsAsAlways() {
    {
      ui::SettingsStore kept(File());
      kept.SetValue(QStringLiteral("send/line-end"), QStringLiteral("CR CR"));
      kept.SetValue(QStringLiteral("send/checksum"), QStringLiteral("CRC-64"));
      QVERIFY(kept.Sync());
    }
    Options sending(File());
    sending.Make();
    QVERIFY(sending.Item(QStringLiteral("LineEnd None"))->isChecked());
    QVERIFY(sending.Item(QStringLiteral("Checksum None"))->isChecked());
    QCOMPARE(Bytes(sending.options->SendOutput("AT", false)), QByteArray("AT"));
    QCOMPARE(Bytes(sending.options->SendOutput("01", true)), QByteArray("\x01"));
  }

  // A quick send's text: each line break as CR LF, in the encoding chosen when it goes.
  void aKeptTextGoesInTheEncodingOfTheMoment() {
    Options sending(File());
    sending.Make();
    sending.Item(QStringLiteral("LineEnd CR"))->trigger();
    QCOMPARE(Bytes(sending.options->TextOutput(QStringLiteral("é\nx"), false)),
             QByteArray("\xC3\xA9\r\nx\r"));
    sending.encoding = ui::TextEncoding::Latin1;
    QCOMPARE(Bytes(sending.options->TextOutput(QStringLiteral("é\nx"), false)),
             QByteArray("\xE9\r\nx\r"));
    QCOMPARE(Bytes(sending.options->TextOutput(QStringLiteral("01 02"), true)),
             QByteArray("\x01\x02"));
  }

  // Sent texts reach the settings a while after the send, one write for a run of them; options
  // that go keep what was not written yet; the next run walks it back.
  void theHistoryIsKeptAWhileAfterASendAndWhenTheOptionsGo() {
    {
      Options sending(File());
      sending.Make();
      sending.options->RememberSent(QStringLiteral("AT"));
      sending.options->RememberSent(QStringLiteral("ATI"));
      QCOMPARE(Stored(QStringLiteral("send/history")), QVariant());
      QTRY_COMPARE_WITH_TIMEOUT(Stored(QStringLiteral("send/history")).toStringList(),
                                (QStringList{"AT", "ATI"}),
                                ui::SendOptions::kHistoryWriteMs + 3000);
      sending.options->RememberSent(QStringLiteral("ATZ"));
      QCOMPARE(Stored(QStringLiteral("send/history")).toStringList(), (QStringList{"AT", "ATI"}));
    }
    QCOMPARE(Stored(QStringLiteral("send/history")).toStringList(),
             (QStringList{"AT", "ATI", "ATZ"}));
    Options next(File());
    next.Make();
    QCOMPARE(next.options->History().Older(QStringLiteral("draft")), QStringLiteral("ATZ"));
  }

  // The area's tip tells what the history keeps, and when the last text was too long for it.
  void theAreasTipTellsATextTooLongToKeep() {
    Options sending(File());
    sending.Make();
    QVERIFY(sending.area.toolTip().startsWith(QStringLiteral("Ctrl+↑ / Ctrl+↓")));
    sending.options->RememberSent(QString(ui::SendHistory::kMaxTextBytes + 1, u'p'));
    QVERIFY(sending.area.toolTip().startsWith(QStringLiteral("刚发送的文本超过 4 KiB")));
    sending.options->RememberSent(QStringLiteral("AT"));
    QVERIFY(sending.area.toolTip().startsWith(QStringLiteral("Ctrl+↑ / Ctrl+↓")));
    sending.options.reset();
    QCOMPARE(Stored(QStringLiteral("send/history")).toStringList(), QStringList{"AT"});
  }
};

QTEST_MAIN(SendOutputTest)
#include "send_output_test.moc"
