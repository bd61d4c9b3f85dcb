// The window's language: how it is chosen (the command line, the kept choice, the system's),
// the 语言 / Language menu that keeps a choice, and the window in English: no text of the window,
// its menus and its boxes is left in Chinese, besides the language menu's own (in both
// languages by design).
#include <QApplication>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <memory>

#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/scratch_port_list.h"
#include "tests/ui/support/visible_texts.h"
#include "ui/kit/words.h"
#include "ui/window/frm_main.h"
#include "ui/window/language.h"
#include "ui/window/language_menu.h"

// Lets QTest's tables hold optional languages: addColumn and QFETCH look a type up among Qt's
// metatypes. The macro has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<ui::Language>)

namespace {

using ui::Language;

// Three ranges: CJK punctuation, the unified ideographs and the full-width forms. A full-width
// colon (U+FF1A) left behind in an English text therefore counts as Chinese too, even with no
// ideograph beside it.
const QRegularExpression kChinese(
    QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));

// Keeps the texts with at least one match and drops the language menu's own two. An empty result
// means nothing is left in Chinese; otherwise the list itself becomes the failure message.
QStringList Chinese(const QStringList& texts) {
  QStringList found;
  for (const QString& text : texts)
    if (kChinese.match(text).hasMatch() && !text.contains(ui::LanguageMenu::Title()) &&
        !text.startsWith(QStringLiteral("Language zh")))
      found << text;
  return found;
}

}  // namespace

// The tests share one scratch folder and one port list, so what a test writes there is still
// present for the tests after it. The menu test relies on this order: settings.ini must hold no
// kept language when it starts, and it leaves English there.
class LanguageTest : public QObject {
  Q_OBJECT

  ui_test::ScratchFolder folder_;
  ui_test::ScratchPortList ports_;

  // Returns the window hidden, with its settings file in the scratch folder rather than in the
  // user's own place. For English texts a test also creates a LanguageTranslator before it calls
  // this.
  std::unique_ptr<ui::TFrmMain> MakeWindow(Language language) {
    ui::TFrmMainPlatform platform;
    platform.PortListSource = ports_.Source();
    platform.SettingsFile = folder_.Path() + QStringLiteral("/settings.ini");
    platform.WindowLanguage = language;
    return std::make_unique<ui::TFrmMain>(std::move(platform));
  }

 private slots:
  void theLanguageIsChosen_data() {
    QTest::addColumn<std::optional<Language>>("commandLine");
    QTest::addColumn<std::optional<Language>>("kept");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<Language>("chosen");
    // Each row reads: command line, kept choice, system languages, expected result. "none" means
    // that source has no say.
    const std::optional<Language> none, zh = Language::Chinese, en = Language::English;
    const QStringList china{"zh-CN", "zh", "en-US"}, taiwan{"zh-Hant-TW"}, us{"en-US", "en"},
        germany{"de-DE", "zh-CN"}, nothing;
    QTest::newRow("a Chinese system") << none << none << china << Language::Chinese;
    QTest::newRow("traditional Chinese") << none << none << taiwan << Language::Chinese;
    QTest::newRow("an English system") << none << none << us << Language::English;
    // Only the first system language decides: de-DE is not Chinese, so English is chosen although
    // zh-CN follows.
    QTest::newRow("German first, Chinese second") << none << none << germany << Language::English;
    QTest::newRow("no languages known") << none << none << nothing << Language::English;
    QTest::newRow("kept English on a Chinese system") << none << en << china << Language::English;
    QTest::newRow("kept Chinese on an English system") << none << zh << us << Language::Chinese;
    // All three sources speak here, and the first wins: en beats the kept zh and the Chinese
    // system.
    QTest::newRow("the command line over the kept") << en << zh << china << Language::English;
    QTest::newRow("the command line over the system") << zh << none << us << Language::Chinese;
  }
  void theLanguageIsChosen() {
    QFETCH(std::optional<Language>, commandLine);
    QFETCH(std::optional<Language>, kept);
    QFETCH(QStringList, system);
    QFETCH(Language, chosen);
    QCOMPARE(ui::ChooseLanguage(commandLine, kept, system), chosen);
  }

  void theKeptChoiceIsReadFromTheSettingsFile() {
    const QString file = folder_.Path() + QStringLiteral("/kept.ini");
    QCOMPARE(ui::KeptLanguage(file), std::nullopt);  // no file
    const struct {
      const char* value;
      std::optional<Language> kept;
    } cases[] = {{"en", Language::English},
                 {"zh", Language::Chinese},
                 {"fr", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
      {
        // The block ends the QSettings object's life, and its destructor writes the file;
        // KeptLanguage then reads what is really on disk. Each case overwrites the same key.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QLatin1String(ui::kLanguageKey), QString::fromLatin1(c.value));
      }
      QVERIFY2(ui::KeptLanguage(file) == c.kept, c.value);
    }
  }

  void theMenuKeepsAChoiceForTheNextStart() {
    auto window = MakeWindow(Language::Chinese);
    auto* menu = window->findChild<QMenu*>(QStringLiteral("LanguageMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("语言 / Language"));
    auto* chinese = window->findChild<QAction*>(QStringLiteral("Language zh"));
    auto* english = window->findChild<QAction*>(QStringLiteral("Language en"));
    QVERIFY(chinese && english);
    QVERIFY(chinese->isChecked() && !english->isChecked());

    ui_test::ModalWatcher watcher;
    chinese->trigger();  // the language in effect: nothing to say, nothing kept
    // Gives a box opened through the event loop time to appear, so that the count of zero means
    // something.
    QTest::qWait(50);
    QCOMPARE(watcher.boxes.size(), std::size_t(0));
    QCOMPARE(ui::KeptLanguage(folder_.Path() + QStringLiteral("/settings.ini")), std::nullopt);

    english->trigger();
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    // The notice must carry both languages, whichever one the window is in.
    QVERIFY(watcher.boxes[0].text.contains(QStringLiteral("next start")));
    QVERIFY(watcher.boxes[0].text.contains(QStringLiteral("下次启动")));
    QVERIFY(english->isChecked() && !chinese->isChecked());
    window.reset();  // the settings file is written by then at the latest
    QCOMPARE(ui::KeptLanguage(folder_.Path() + QStringLiteral("/settings.ini")), Language::English);
  }

  void theEnglishWindowHasNoChineseText() {
    // Must be alive before the window is built: tr() looks a text up at the moment it is called.
    const ui::LanguageTranslator english(Language::English);
    QCOMPARE(english.InEffect(), Language::English);
    ports_.Add(QStringLiteral("ttyGONE"));  // listed, but no such device: the failed-open box
    auto window = MakeWindow(Language::English);
    window->show();
    QCOMPARE(window->btnSwitch.text(), QStringLiteral("Open port"));
    QCOMPARE(window->menuBar()->actions().first()->text(), QStringLiteral("Port"));

    const QStringList left = Chinese(ui_test::VisibleTexts(*window));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));

    ui_test::ModalWatcher watcher;
    window->HandleSysCommand(ui::IDM_ABOUT);
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(1));
    // findText gives -1 for a port that is not listed, which would leave nothing selected; the
    // message checked below, with the port's name in it, would then not come.
    window->ComboBox1.setCurrentIndex(window->ComboBox1.findText(QStringLiteral("ttyGONE")));
    QTest::mouseClick(&window->btnSwitch, Qt::LeftButton);
    QTRY_COMPARE(watcher.boxes.size(), std::size_t(2));
    for (const ui_test::SeenBox& box : watcher.boxes) {
      QVERIFY2(Chinese({box.caption, box.text}).isEmpty(), qPrintable(box.caption + box.text));
      // A blank box would pass the check for Chinese, so an empty text has to fail on its own.
      QVERIFY(!box.text.trimmed().isEmpty());
    }
    QVERIFY(watcher.boxes[1].text.startsWith(QStringLiteral("Cannot open the port ttyGONE")));
  }

  // The Chinese texts are the source strings themselves, and tr() returns its source when no
  // translator knows it.
  void chineseStaysAsItWasWithoutATranslator() {
    auto window = MakeWindow(Language::Chinese);
    QCOMPARE(window->btnSwitch.text(), QStringLiteral("打开串口"));
    QCOMPARE(ui::Words::tr("端  口"), QStringLiteral("端  口"));
    // The walk sees the window's texts: in Chinese, most of them are.
    QVERIFY2(Chinese(ui_test::VisibleTexts(*window)).size() > 40,
             qPrintable(QString::number(Chinese(ui_test::VisibleTexts(*window)).size())));
  }
};

// The moc file is included below because a class with Q_OBJECT is defined in this .cpp rather than
// in a header.
QTEST_MAIN(LanguageTest)
#include "language_test.moc"
