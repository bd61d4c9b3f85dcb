// The added options kept between runs, with the settings in a scratch file: the window's place
// survives a restart when the user asked for it and only then, and a damaged settings file
// starts the window with the defaults and a message instead of failing.
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <memory>
#include <random>

#include "platform/file_identity.h"
#include "tests/ui/modal_watcher.h"
#include "tests/ui/scratch_folder.h"
#include "ui/frm_main.h"

class SettingsTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder scratch_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

  QString File() const { return scratch_.Path() + QStringLiteral("/settings.ini"); }

  std::unique_ptr<ui::TFrmMain> Start() {
    ui::TFrmMainPlatform platform;
    platform.PortListSource = scratch_.PathText();  // an empty port tree
    platform.SettingsFile = File();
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

  static QAction* RememberPlace(ui::TFrmMain& window) {
    return window.findChild<QAction*>(QStringLiteral("RememberPlaceAction"));
  }

 private slots:
  void init() {
    QFile::remove(File());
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

  void aDamagedFileStartsWithTheDefaultsAndSaysSo() {
    std::mt19937 random(7);
    QByteArray garbage;
    for (int i = 0; i < 512; ++i)
      garbage.append(char(random()));
    garbage.prepend("[window\nremember-place=true\n\x01[[");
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
    QVERIFY(watcher_->boxes[0].text.contains(aside[0]));
    QFile kept(scratch_.Path() + QLatin1Char('/') + aside[0]);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
    RememberPlace(*window)->trigger();
    window.reset();
    QVERIFY(RememberPlace(*Start())->isChecked());
    QCOMPARE(watcher_->boxes.size(), std::size_t(1));  // no second message
  }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
