// The 显示 menu's receive options on their own, over a receive area and its feed with the
// settings in a scratch file: the items in their order, the kept choices taken at start without
// writing the file, a kept value that does not stand (a gap under 1 ms, an unknown encoding)
// starting as the default, and each change of the user's set on the area and kept.
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

#include "tests/ui/support/scratch_folder.h"
#include "ui/receive/view_options.h"

namespace {

// What a run keeps under the options' keys; an invalid value: nothing kept.
struct Kept {
  QVariant timestamps;
  QVariant showSent;
  QVariant packetGap;
  // Kept as the name of the encoding, which has to match exactly: the rows below show "UTF-8"
  // taken and "utf-8" starting as the system default.
  QVariant encoding;
  QVariant ansiColours;
};

// The options as the window has them: a menu holding the item before theirs, a window for the
// dialog, the area and its feed.
struct Rig {
  // The options are made in the body, not in the initialiser list, because they add their items to
  // the end of the menu as they are constructed and "before" has to be there first. The menu,
  // window, area and display they are given are already built by then.
  explicit Rig(const QString& file) : settings(file) {
    menu.addAction(QStringLiteral("before"));
    options = std::make_unique<ui::ViewOptions>(settings, menu, window, display, area);
  }
  // The search by object name goes down through child objects, so it also reaches the entries of
  // the encoding submenu. An unknown name gives null, and the callers use the result unchecked.
  QAction* Item(const QString& name) const { return menu.findChild<QAction*>(name); }
  // What the area shows of a send the port took.
  QString ShownOfSent() {
    // Emptying the area first leaves this one send as its whole text, so an empty result means
    // that the display did not show it.
    area.Clear(ui::ReceiveText::ClearKind::Everything);
    display.TakeSent("sent", 0);
    return area.Text();
  }

  ui::SettingsStore settings;
  QMenu menu;
  QWidget window;
  ui::TReceiveLogView area;
  // Stays true in these tests, so nothing is missing from the area because the display was
  // stopped. It stands before display, as area does, since members are initialised in the order of
  // their declaration and display is given both.
  bool shown = true;  // the window's 停止显示 switch
  ui::ReceiveDisplay display{area, shown};
  // Declared last and so destroyed first, while the settings, menu, area and display it was given
  // still exist.
  std::unique_ptr<ui::ViewOptions> options;
};

}  // namespace

// Needed to carry a Kept in a QVariant, which is how QFETCH hands a data column to the test. The
// encoding below needs it for its column and for the argument the signal spy records.
Q_DECLARE_METATYPE(Kept)
Q_DECLARE_METATYPE(ui::TextEncoding)

class ViewOptionsTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder scratch_;
  QString File() const { return scratch_.Path() + QStringLiteral("/settings.ini"); }
  // Asks a new store opened on the same file, not the one the rig holds. A key that was never set
  // comes back as an invalid QVariant.
  QVariant Stored(const QString& key) const { return ui::SettingsStore(File()).Value(key); }

 private slots:
  // Qt Test runs this before each test function and before each data row, so no row starts with
  // what an earlier one kept. On the first run there is no file to remove, and the result is
  // ignored.
  void init() { QFile::remove(File()); }

  void theItemsFollowTheOnesBeforeInTheirOrder() {
    Rig rig(File());
    const QList<QAction*> items = rig.menu.actions();
    // One item from before, the separator, five options and the encoding submenu. A failed
    // QCOMPARE leaves the function, so the indexing below stays in range.
    QCOMPARE(items.size(), 8);
    QCOMPARE(items[0]->text(), QStringLiteral("before"));
    QVERIFY(items[1]->isSeparator());
    // Comparing pointers ties the position to the object name: the third action has to be the very
    // one found as "Timestamps".
    QCOMPARE(items[2], rig.Item(QStringLiteral("Timestamps")));
    QCOMPARE(items[2]->text(), QStringLiteral("时间戳"));
    QVERIFY(items[2]->isCheckable());
    QCOMPARE(items[3], rig.Item(QStringLiteral("StampGap")));
    QCOMPARE(items[3]->text(), QStringLiteral("时间戳显示间隔"));
    QVERIFY(items[3]->isCheckable());
    QCOMPARE(items[4], rig.Item(QStringLiteral("PacketGap")));
    QCOMPARE(items[4]->text(), QStringLiteral("十六进制分包间隔：20 ms…"));
    QCOMPARE(items[5], rig.Item(QStringLiteral("ShowSent")));
    QCOMPARE(items[5]->text(), QStringLiteral("显示发送的数据"));
    QVERIFY(items[5]->isCheckable());
    QCOMPARE(items[6], rig.Item(QStringLiteral("AnsiColours")));
    QCOMPARE(items[6]->text(), QStringLiteral("ANSI 颜色"));
    QVERIFY(items[6]->isCheckable());
    QMenu* encodings = items[7]->menu();
    QVERIFY(encodings);
    QCOMPARE(encodings->title(), QStringLiteral("编码"));
    QCOMPARE(encodings->objectName(), QStringLiteral("EncodingMenu"));

    // In menu order. The caption and the object name can differ, as in "Shift-JIS" against
    // "Shift_JIS"; the part after "Encoding " is the name that the encoding is kept under.
    const struct {
      ui::TextEncoding encoding;
      const char* caption;
      const char* name;
    } expected[] = {{ui::TextEncoding::System, "系统默认", "Encoding System"},
                    {ui::TextEncoding::Utf8, "UTF-8", "Encoding UTF-8"},
                    {ui::TextEncoding::Gb18030, "GB18030", "Encoding GB18030"},
                    {ui::TextEncoding::Gbk, "GBK", "Encoding GBK"},
                    {ui::TextEncoding::Big5, "Big5", "Encoding Big5"},
                    {ui::TextEncoding::ShiftJis, "Shift-JIS", "Encoding Shift_JIS"},
                    {ui::TextEncoding::EucKr, "EUC-KR", "Encoding EUC-KR"},
                    {ui::TextEncoding::Latin1, "ISO-8859-1", "Encoding ISO-8859-1"},
                    {ui::TextEncoding::Windows1252, "windows-1252", "Encoding windows-1252"}};
    const QList<QAction*> choices = encodings->actions();
    QCOMPARE(choices.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < choices.size(); ++i) {
      const auto& want = expected[i];
      QCOMPARE(choices[i]->text(), QString::fromUtf8(want.caption));
      QCOMPARE(choices[i]->objectName(), QString::fromLatin1(want.name));
      QVERIFY(choices[i]->isCheckable());
      // One this build cannot convert is there, greyed.
      QCOMPARE(choices[i]->isEnabled(), ui::TextEncodingAvailable(want.encoding));
      // With nothing kept the first entry, the system default, is the one checked.
      QCOMPARE(choices[i]->isChecked(), i == 0);
      QCOMPARE(ui::EncodingMenuText(want.encoding), QString::fromUtf8(want.caption));
    }
  }

  // The columns after "kept" are what the options should start with. A key that is absent gives
  // its default: switches off, 20 ms, system encoding, colours on.
  void keptChoicesAreTakenAtStart_data() {
    QTest::addColumn<Kept>("kept");
    QTest::addColumn<bool>("timestamps");
    QTest::addColumn<bool>("showSent");
    QTest::addColumn<int>("gap");
    QTest::addColumn<ui::TextEncoding>("encoding");
    QTest::addColumn<bool>("ansiColours");
    QTest::newRow("nothing kept") << Kept{} << false << false << 20 << ui::TextEncoding::System
                                  << true;
    QTest::newRow("all kept") << Kept{true, true, 100, QStringLiteral("ISO-8859-1"), true} << true
                              << true << 100 << ui::TextEncoding::Latin1 << true;
    // Off is the default of the first two switches but not of the colours, so this row is the one
    // that shows the colours being read from the file. Its gap of 1 is the lowest that stands; the
    // next two rows, 0 and -5, both give 20.
    QTest::newRow("switches kept off") << Kept{false, false, 1, QStringLiteral("UTF-8"), false}
                                       << false << false << 1 << ui::TextEncoding::Utf8 << false;
    QTest::newRow("no gap") << Kept{{}, {}, 0, {}, {}} << false << false << 20
                            << ui::TextEncoding::System << true;
    QTest::newRow("a gap below nothing")
        << Kept{{}, {}, -5, {}, {}} << false << false << 20 << ui::TextEncoding::System << true;
    QTest::newRow("an encoding not offered")
        << Kept{{}, {}, {}, QStringLiteral("EBCDIC"), {}} << false << false << 20
        << ui::TextEncoding::System << true;
    QTest::newRow("a name in another case")
        << Kept{{}, {}, {}, QStringLiteral("utf-8"), {}} << false << false << 20
        << ui::TextEncoding::System << true;
  }
  void keptChoicesAreTakenAtStart() {
    QFETCH(Kept, kept);
    QFETCH(bool, timestamps);
    QFETCH(bool, showSent);
    QFETCH(int, gap);
    QFETCH(ui::TextEncoding, encoding);
    QFETCH(bool, ansiColours);
    {
      // Lives in a block of its own, so the store that writes the file is gone before the rig
      // opens the same file.
      ui::SettingsStore before(File());
      const std::pair<QString, QVariant> values[] = {
          {QStringLiteral("view/timestamps"), kept.timestamps},
          {QStringLiteral("view/show-sent"), kept.showSent},
          {QStringLiteral("view/packet-gap-ms"), kept.packetGap},
          {QStringLiteral("view/encoding"), kept.encoding},
          {QStringLiteral("view/ansi-colours"), kept.ansiColours}};
      // An invalid value leaves its key out altogether, so the options meet an absent key and not
      // an empty one.
      for (const auto& [key, value] : values)
        if (value.isValid()) before.SetValue(key, value);
      before.SetValue(QStringLiteral("other/key"), 1);  // so that a file is there
      QVERIFY(before.Sync());
    }
    // Taken before the rig exists, so that anything its start writes shows up in the comparison at
    // the end.
    const QByteArray file = ui_test::FileContents(File());

    Rig rig(File());
    QCOMPARE(rig.Item(QStringLiteral("Timestamps"))->isChecked(), timestamps);
    QCOMPARE(rig.display.Timestamps(), timestamps);
    QCOMPARE(rig.Item(QStringLiteral("ShowSent"))->isChecked(), showSent);
    const QString shown = rig.ShownOfSent();  // stamped when timestamps are on
    QCOMPARE(shown.endsWith(QStringLiteral("sent\r\n")), showSent);
    // A stamp opens with a bracket. Without show-sent the text is empty, so timestamps alone give
    // no bracket.
    QCOMPARE(shown.startsWith(u'['), showSent && timestamps);
    QCOMPARE(rig.display.PacketGap(), gap);
    // The caption carries the gap in use, not the kept one: a kept -5 reads as 20 ms here.
    QCOMPARE(rig.Item(QStringLiteral("PacketGap"))->text(),
             QStringLiteral("十六进制分包间隔：%1 ms…").arg(gap));
    QCOMPARE(rig.options->Encoding(), encoding);
    QCOMPARE(rig.area.Encoding(), encoding);
    const QString name =
        QStringLiteral("Encoding ") + QString::fromLatin1(ui::TextEncodingName(encoding));
    QVERIFY(rig.Item(name)->isChecked());
    QCOMPARE(rig.Item(QStringLiteral("AnsiColours"))->isChecked(), ansiColours);
    QCOMPARE(rig.area.AnsiColours(), ansiColours);
    // Taken, not written back: what does not stand stays in the file as it was.
    QCOMPARE(ui_test::FileContents(File()), file);
  }

  void aChosenEncodingIsToldSetAndKept() {
    Rig rig(File());
    QSignalSpy told(rig.options.get(), &ui::ViewOptions::EncodingChanged);
    // Appended before any choice is made, so the checks below show that bytes already received are
    // decoded again: C3 A9 is the single é as UTF-8 and the two characters Ã and © as ISO-8859-1.
    rig.area.AppendBytes("\xC3\xA9");  // é in UTF-8
    rig.Item(QStringLiteral("Encoding UTF-8"))->trigger();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].value<ui::TextEncoding>(), ui::TextEncoding::Utf8);
    QCOMPARE(rig.options->Encoding(), ui::TextEncoding::Utf8);
    QCOMPARE(rig.area.Text(), QStringLiteral("é"));
    QCOMPARE(Stored(QStringLiteral("view/encoding")).toString(), QStringLiteral("UTF-8"));
    rig.Item(QStringLiteral("Encoding ISO-8859-1"))->trigger();
    QCOMPARE(told.size(), 2);
    QCOMPARE(told[1][0].value<ui::TextEncoding>(), ui::TextEncoding::Latin1);
    QCOMPARE(rig.area.Text(), QStringLiteral("Ã©"));
    QVERIFY(!rig.Item(QStringLiteral("Encoding UTF-8"))->isChecked());
    QCOMPARE(Stored(QStringLiteral("view/encoding")).toString(), QStringLiteral("ISO-8859-1"));
  }

  void theSwitchesAndTheGapAreSetAndKept() {
    Rig rig(File());
    // setChecked emits toggled but not triggered, so the option has to follow the check state and
    // not just a click.
    rig.Item(QStringLiteral("Timestamps"))->setChecked(true);
    QVERIFY(rig.display.Timestamps());
    QCOMPARE(Stored(QStringLiteral("view/timestamps")).toBool(), true);
    rig.Item(QStringLiteral("ShowSent"))->setChecked(true);
    QCOMPARE(Stored(QStringLiteral("view/show-sent")).toBool(), true);
    // Switched off while sends are still shown, so that the text below can be compared whole,
    // without a stamp that changes.
    rig.Item(QStringLiteral("Timestamps"))->setChecked(false);
    QVERIFY(!rig.display.Timestamps());
    QCOMPARE(rig.ShownOfSent(), QStringLiteral("sent\r\n"));
    rig.Item(QStringLiteral("ShowSent"))->setChecked(false);
    QCOMPARE(rig.ShownOfSent(), QString());
    QCOMPARE(Stored(QStringLiteral("view/show-sent")).toBool(), false);

    // Sets the gap without the dialog; the path through the dialog has its own test below.
    rig.options->SetPacketGap(250);
    QCOMPARE(rig.display.PacketGap(), 250);
    QCOMPARE(rig.Item(QStringLiteral("PacketGap"))->text(),
             QStringLiteral("十六进制分包间隔：250 ms…"));
    QCOMPARE(Stored(QStringLiteral("view/packet-gap-ms")).toInt(), 250);
  }

  // Off, the sequences show as characters, as before there were colours; on again, they hide.
  void ansiColoursAreSetOnTheAreaAndKept() {
    Rig rig(File());
    rig.area.AppendBytes("\x1b[32mok\x1b[0m");
    QCOMPARE(rig.area.Text(), QStringLiteral("ok"));
    // The escape bytes arrived while colours were on and were hidden, yet they appear now: the
    // area keeps them and lays out its text anew on each change.
    rig.Item(QStringLiteral("AnsiColours"))->setChecked(false);
    QVERIFY(!rig.area.AnsiColours());
    QCOMPARE(rig.area.Text(), QStringLiteral("\x1b[32mok\x1b[0m"));
    QCOMPARE(Stored(QStringLiteral("view/ansi-colours")).toBool(), false);
    rig.Item(QStringLiteral("AnsiColours"))->setChecked(true);
    QCOMPARE(rig.area.Text(), QStringLiteral("ok"));
    QCOMPARE(Stored(QStringLiteral("view/ansi-colours")).toBool(), true);
  }

  // The item asks in a dialog of the window's (not the menu's); a cancelled one changes nothing.
  void theGapIsAskedInTheWindow() {
    Rig rig(File());
    // Cancelling comes first because both passes share one rig and one file: after an accepted 75,
    // the default of 20 and the absent key could no longer be checked.
    for (const bool accept : {false, true}) {
      QWidget* owner = nullptr;
      QTimer answer;
      QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is up; it then tries again 5 ms later.
        if (!dialog) return;
        answer.stop();
        owner = dialog->parentWidget();
        // Entered in both passes, so a cancelled dialog holds a value other than 20 that has to be
        // dropped.
        dialog->setIntValue(75);
        accept ? dialog->accept() : dialog->reject();
      });
      // Started before the trigger, which does not return until the dialog is closed; the timer
      // fires inside the dialog's own event loop.
      answer.start(5);
      rig.Item(QStringLiteral("PacketGap"))->trigger();
      QCOMPARE(owner, &rig.window);
      QCOMPARE(rig.display.PacketGap(), accept ? 75 : 20);
      // After a cancel the key is absent, and an invalid QVariant reads as 0 in the next check.
      QCOMPARE(Stored(QStringLiteral("view/packet-gap-ms")).isValid(), accept);
      QCOMPARE(Stored(QStringLiteral("view/packet-gap-ms")).toInt(), accept ? 75 : 0);
    }
  }
};

// Gives the tests a QApplication, which the menu, the widgets and the dialog need.
QTEST_MAIN(ViewOptionsTest)
#include "view_options_test.moc"
