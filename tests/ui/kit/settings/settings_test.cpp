// The added options kept between runs, with the settings in a scratch file: the window's place
// survives a restart when the user asked for it and only then; a damaged settings file, or one
// that is not the program's own, starts the window with the defaults and a message that says
// where it went (or that it could not be moved, and then nothing is written over it); a file
// that cannot be written is told once in the status strip.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <memory>
#include <random>

#include "platform/file_identity.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/window/frm_main.h"

class SettingsTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder scratch_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

  QString File() const { return scratch_.Path() + QStringLiteral("/settings.ini"); }

  std::unique_ptr<ui::TFrmMain> Start(const QString& settingsFile = {}) {
    ui::TFrmMainPlatform platform;
    platform.PortListSource = scratch_.PathText();  // an empty port tree
    platform.SettingsFile = settingsFile.isEmpty() ? File() : settingsFile;
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    window->show();
    QTest::qWait(20);  // the start's own messages, if any, come now
    return window;
  }

  static platform::FileIdentity Identity(const QString& file) {
    platform::FileIdentity identity;
    const platform::Outcome found = platform::IdentifyFile(file.toStdString(), identity);
    if (!found.ok()) qWarning("%s: %s", qPrintable(file), found.Message().c_str());
    return identity;
  }

  // What the status strip says about choices that cannot be kept; empty while it says nothing.
  static QString SettingsUnkept(ui::TFrmMain& window) {
    const auto* label = window.findChild<QLabel*>(QStringLiteral("SettingsUnkeptLabel"));
    return label && label->isVisible() ? label->text() : QString();
  }

  static QAction* RememberPlace(ui::TFrmMain& window) {
    return window.findChild<QAction*>(QStringLiteral("RememberPlaceAction"));
  }

 private slots:
  void init() {
    QFile::remove(File());
    for (const QString& left :
         QDir(scratch_.Path())
             .entryList({QStringLiteral("settings.ini.damaged-*"), QStringLiteral("blocker")},
                        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QString path = scratch_.Path() + u'/' + left;
      if (!QFile::remove(path)) QDir(path).removeRecursively();
    }
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
  }
  void cleanup() { watcher_.reset(); }

  void thePlaceIsKeptOnlyWhenAskedFor() {
    QRect centred;
    {
      auto window = Start();
      QAction* remember = RememberPlace(*window);
      QVERIFY(remember);
      QVERIFY(!remember->isChecked());  // at first the window starts as stored
      centred = window->geometry();
      window->setGeometry(
          QRect(centred.topLeft() + QPoint(40, 30), centred.size() + QSize(80, 60)));
      window->close();
    }
    {
      auto window = Start();
      QCOMPARE(window->geometry(), centred);  // not asked for: not kept
      RememberPlace(*window)->trigger();
      window->setGeometry(
          QRect(centred.topLeft() + QPoint(40, 30), centred.size() + QSize(80, 60)));
      window->close();
    }
    {
      auto window = Start();
      QVERIFY(RememberPlace(*window)->isChecked());
      QCOMPARE(window->size(), centred.size() + QSize(80, 60));
      QCOMPARE(window->ClientArea.size(), QSize(698 + 80, 531 + 60));
      RememberPlace(*window)->trigger();  // off again: the place is forgotten at once
    }
    auto window = Start();
    QVERIFY(!RememberPlace(*window)->isChecked());
    QCOMPARE(window->geometry(), centred);
    QVERIFY(watcher_->boxes.empty());
  }

  // The file is written whole (through a new file put in its place) whenever anything was set:
  // a value set again as it stands must not cost that.
  void aValueSetAgainUnchangedIsNotWritten() {
    ui::SettingsStore store(File());
    store.SetValue(QStringLiteral("send/history"), QStringList{"AT", "ATI"});
    store.SetValue(QStringLiteral("send/line-end"), QStringLiteral("CR"));
    QVERIFY(store.Sync());
    const platform::FileIdentity written = Identity(File());
    store.SetValue(QStringLiteral("send/history"), QStringList{"AT", "ATI"});
    store.SetValue(QStringLiteral("send/line-end"), QStringLiteral("CR"));
    QVERIFY(store.Sync());
    QCOMPARE(Identity(File()), written);
    store.SetValue(QStringLiteral("send/line-end"), QStringLiteral("LF"));
    QVERIFY(store.Sync());
    QVERIFY(Identity(File()) != written);
    QCOMPARE(ui::SettingsStore(File()).Value(QStringLiteral("send/line-end")).toString(),
             QStringLiteral("LF"));
  }

  void aDamagedFileStartsWithTheDefaultsAndSaysSo_data() {
    QTest::addColumn<QByteArray>("garbage");
    std::mt19937 random(7);
    QByteArray bytes;
    for (int i = 0; i < 512; ++i)
      bytes.append(char(random()));
    QTest::newRow("a broken section header") << "[window\nremember-place=true\n\x01[[" + bytes;
    // Random bytes with no '[' at all, so that no broken section header tells them: QSettings
    // reads them as keys of its own and would write them back.
    bytes.clear();
    while (bytes.size() < 4096)
      if (const char c = char(random()); c != '[') bytes.append(c);
    QTest::newRow("random bytes") << "remember-place=true\n" + bytes;
  }
  void aDamagedFileStartsWithTheDefaultsAndSaysSo() {
    QFETCH(QByteArray, garbage);
    scratch_.MakeFile(QStringLiteral("settings.ini"), garbage);

    auto window = Start();
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    QCOMPARE(watcher_->boxes[0].caption, QStringLiteral("警告"));
    QVERIFY2(
        watcher_->boxes[0].text.startsWith(QStringLiteral("设置文件无法读取，本次使用默认设置。")),
        qPrintable(watcher_->boxes[0].text));
    QVERIFY(!RememberPlace(*window)->isChecked());
    // The damaged file is kept aside for the user, byte for byte, and a new one works.
    const QStringList aside =
        QDir(scratch_.Path()).entryList({QStringLiteral("settings.ini.damaged-*")});
    QCOMPARE(aside.size(), 1);
    QVERIFY(watcher_->boxes[0].text.contains(QStringLiteral("原文件已改名保存为：")));
    QVERIFY(watcher_->boxes[0].text.contains(aside[0]));
    QFile kept(scratch_.Path() + QLatin1Char('/') + aside[0]);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
    RememberPlace(*window)->trigger();
    window.reset();
    // The new file holds the program's own keys only.
    for (const QByteArray& written : ui_test::FileContents(File()).split('\n')) {
      const QByteArray line = written.trimmed();  // CR LF on Windows
      QVERIFY2(line.isEmpty() || line == "[window]" || line.startsWith("remember-place=") ||
                   line.startsWith("place="),
               line.constData());
    }
    QVERIFY(RememberPlace(*Start())->isChecked());
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));  // no second message
  }

  // What is the program's own is read as it stands, keys it does not know included (a later
  // version's); what is not is moved aside.
  void onlyTheProgramsOwnFileIsRead_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("own");
    QTest::newRow("as written, with a later version's keys")
        << QByteArray("[send]\nline-end=CR\nhistory=AT, \xE4\xB8\xAD\n\n[later]\nnew-key=1\n")
        << true;
    QTest::newRow("an editor's byte-order mark, comments, CR LF")
        << QByteArray("\xEF\xBB\xBF; mine\r\n[send]\r\n# why\r\nline-end=CR\r\n") << true;
    QTest::newRow("a line that is no key") << QByteArray("[send]\nline-end=CR\njunk\n") << false;
    QTest::newRow("a control character") << QByteArray("[send]\nline-end=C\x01R\n") << false;
    QTest::newRow("a zero byte") << QByteArray("[send]\nline-end=CR\n\0", 21) << false;
    QTest::newRow("not UTF-8") << QByteArray("[send]\nline-end=\xB8\xB4\n") << false;
  }
  void onlyTheProgramsOwnFileIsRead() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, own);
    scratch_.MakeFile(QStringLiteral("settings.ini"), contents);
    const ui::SettingsStore store(File());
    QCOMPARE(store.DamagedFileMovedTo().isEmpty(), own);
    QCOMPARE(store.DamagedFileMoveFailure(), QString());
    QCOMPARE(store.Value(QStringLiteral("send/line-end")).toString(),
             own ? QStringLiteral("CR") : QString());
    QCOMPARE(ui_test::FileContents(own ? File() : store.DamagedFileMovedTo()), contents);
  }

  // Something stands at the name the damaged file would take: the file stays as it was, the
  // box says it could not be moved and why, and nothing of this run is written over it.
  void aDamagedFileThatCannotBeMovedIsToldAndNeverWrittenOver() {
    const QByteArray garbage("[window\nremember-place=true\n\x01[[");
    scratch_.MakeFile(QStringLiteral("settings.ini"), garbage);
    // Every name the next half minute can give, taken by a folder with a file in it.
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = -2; second <= 30; ++second)
      scratch_.MakeFile(QStringLiteral("settings.ini.damaged-%1/x")
                            .arg(now.addSecs(second).toString(QStringLiteral("yyMMddHHmmss"))));

    auto window = Start();
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    const QString text = watcher_->boxes[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("设置文件无法读取，本次使用默认设置。\n 原文件无法改名"
                                            "保存（")),
             qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("），本次的设置不会保存，以免覆盖它。")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("已改名保存为")));
    // A choice works for the run, is not kept, and the strip says why.
    RememberPlace(*window)->trigger();
    QVERIFY(RememberPlace(*window)->isChecked());
    QCOMPARE(SettingsUnkept(*window),
             QStringLiteral("设置无法保存：原设置文件无法读取，也无法改名移开"));
    window.reset();
    QCOMPARE(ui_test::FileContents(File()), garbage);
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));
  }

  // A file that cannot be written: the choice takes effect, and the status strip says once that
  // choices cannot be kept, and why; no box for each.
  void aFileThatCannotBeWrittenIsToldInTheStrip_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("its folder is a file") << "folder";
    QTest::newRow("a read-only file") << "read-only";
  }
  void aFileThatCannotBeWrittenIsToldInTheStrip() {
    QFETCH(QString, how);
    QString file = File();
    if (how == QStringLiteral("folder")) {
      file = scratch_.MakeFile(QStringLiteral("blocker")) + QStringLiteral("/settings.ini");
    } else {
      scratch_.MakeFile(QStringLiteral("settings.ini"), "[send]\nline-end=CR\n");
      QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser);
      if (QFileInfo(file).isWritable()) {
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QSKIP("this user writes into a read-only file (root)");
      }
    }
    auto window = Start(file);
    QCOMPARE(SettingsUnkept(*window), QString());  // nothing written yet, nothing to tell
    RememberPlace(*window)->trigger();
    QVERIFY(RememberPlace(*window)->isChecked());
    const QString told = SettingsUnkept(*window);
    QVERIFY2(told.startsWith(QStringLiteral("设置无法保存：")) &&
                 told.size() > QStringLiteral("设置无法保存：").size(),
             qPrintable(told));
    RememberPlace(*window)->trigger();
    QCOMPARE(SettingsUnkept(*window), told);
    QTest::qWait(20);
    QVERIFY(watcher_->boxes.empty());
    window.reset();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
