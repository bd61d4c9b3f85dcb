// Finding in the receive area on its own, over a receive area with no window: its item ends the
// menu it is given, and each find reads the encoding and the hexadecimal switch as they are then
// (the user changes them after the finder was made), and the box is made once, in its parent.
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include "ui/receive/find/find_in_received.h"

namespace {

// The finder as the window has it: the 记录 menu with the capture's items before, the window for
// the box, the area, the area's hexadecimal switch and the encoding chosen.
struct Rig {
  Rig() {
    menu.addAction(QStringLiteral("capture"));
    finder = std::make_unique<ui::FindInReceived>(menu, window, area, hexSwitch,
                                                  [this] { return encoding; });
  }
  QMenu menu;
  QWidget window;
  ui::TReceiveLogView area;
  QCheckBox hexSwitch;
  ui::TextEncoding encoding = ui::TextEncoding::Latin1;
  std::unique_ptr<ui::FindInReceived> finder;
};

}  // namespace

Q_DECLARE_METATYPE(ui::TextEncoding)

class FindInReceivedTest : public QObject {
  Q_OBJECT

 private slots:
  void theItemEndsTheMenu() {
    Rig rig;
    const QList<QAction*> items = rig.menu.actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), QStringLiteral("capture"));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), QStringLiteral("查找…"));
    QCOMPARE(items[2]->objectName(), QStringLiteral("Find"));
    QCOMPARE(items[2]->shortcut(), QKeySequence(QKeySequence::Find));
  }

  void eachFindReadsTheChoicesAsTheyAreThen_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("hex");
    QTest::addColumn<ui::TextEncoding>("encoding");
    QTest::addColumn<QString>("what");
    QTest::addColumn<qint64>("found");  // where the first match starts; -1: none
    QTest::addColumn<qint64>("last");   // where the last one starts
    QTest::addColumn<QString>("refusal");
    const QByteArray text("\xC4\x40 mail@host\r\n");
    QTest::newRow("Latin-1: 40h is an @")
        << text << false << ui::TextEncoding::Latin1 << "@" << qint64(1) << qint64(7) << QString();
    QTest::newRow("GBK: C4 40 is one character")
        << text << false << ui::TextEncoding::Gbk << "@" << qint64(7) << qint64(7) << QString();
    QTest::newRow("GBK: the character")
        << text << false << ui::TextEncoding::Gbk << QString::fromUtf8("\xE8\x85\x80") << qint64(0)
        << qint64(0) << QString();
    QTest::newRow("Latin-1 cannot hold it")
        << text << false << ui::TextEncoding::Latin1 << QStringLiteral("中") << qint64(-1)
        << qint64(-1) << QStringLiteral("当前编码（ISO-8859-1）无法表示“中”");
    const QByteArray groups("01 0D 0A 02 0D 0A ");
    QTest::newRow("hexadecimal: digits as groups")
        << groups << true << ui::TextEncoding::Latin1 << "0d0a" << qint64(3) << qint64(12)
        << QString();
    QTest::newRow("text: the digits as typed") << groups << false << ui::TextEncoding::Latin1
                                               << "0d0a" << qint64(-1) << qint64(-1) << QString();
    QTest::newRow("hexadecimal: any encoding holds digits")
        << groups << true << ui::TextEncoding::Gbk << "0A 02" << qint64(6) << qint64(6)
        << QString();
  }
  void eachFindReadsTheChoicesAsTheyAreThen() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, hex);
    QFETCH(ui::TextEncoding, encoding);
    QFETCH(QString, what);
    QFETCH(qint64, found);
    QFETCH(qint64, last);
    QFETCH(QString, refusal);
    if (!ui::TextEncodingAvailable(encoding)) QSKIP("this system has no converter for it");
    Rig rig;  // made with Latin-1 and the switch off
    rig.encoding = encoding;
    rig.area.SetEncoding(encoding);
    rig.hexSwitch.setChecked(hex);
    rig.area.AppendBytes(bytes);
    rig.area.Select(0, 0);
    QString told;
    QCOMPARE(rig.finder->Find(what, false, &told), found >= 0);
    QCOMPARE(told, refusal);
    if (found < 0) {
      QCOMPARE(rig.area.SelStart(), rig.area.SelEnd());  // nothing selected
      return;
    }
    QCOMPARE(rig.area.SelStart(), found);
    rig.area.Select(rig.area.ShownEnd(), rig.area.ShownEnd());
    QVERIFY(rig.finder->Find(what, true));
    QCOMPARE(rig.area.SelStart(), last);
  }

  void theBoxIsMadeOnceInItsParentAndAsksAsTheAreaShows() {
    Rig rig;
    rig.menu.findChild<QAction*>(QStringLiteral("Find"))->trigger();
    auto* box = rig.window.findChild<QDialog*>(QStringLiteral("FindBox"));
    QVERIFY(box && box->isVisible());
    auto* what = box->findChild<QLineEdit*>(QStringLiteral("FindWhat"));
    QVERIFY(what);
    QCOMPARE(what->placeholderText(), QStringLiteral("文本"));
    box->hide();
    rig.hexSwitch.setChecked(true);
    rig.finder->OpenBox();
    QCOMPARE(rig.window.findChildren<QDialog*>().size(), 1);
    QVERIFY(box->isVisible());
    QCOMPARE(what->placeholderText(), QStringLiteral("十六进制，如 0D 0A"));
  }
};

QTEST_MAIN(FindInReceivedTest)
#include "find_in_received_test.moc"
