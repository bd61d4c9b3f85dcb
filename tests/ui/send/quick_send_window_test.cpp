// Quick sends against a pseudo-terminal device, as the user keeps and uses them: added and
// edited in their dialog, sent with Ctrl+1 to Ctrl+9, from the menu and from the dialog, moved
// and removed, kept across a restart, and carried to another window through a file; lines that
// do not read, in a file or in the stored list, are told and the others kept.
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <memory>
#include <utility>

#include "tests/ui/support/drained_device.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/scratch_folder.h"
#include "tests/ui/support/send_window.h"
#include "ui/window/frm_main.h"

namespace {

QByteArray Bytes(const std::string& bytes) {
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QAction* Item(ui::TFrmMain& window, const QString& name) {
  QAction* item = window.findChild<QAction*>(name);
  Q_ASSERT(item);
  return item;
}

ui::QuickSendDialog& OpenDialog(ui::TFrmMain& window) {
  Item(window, QStringLiteral("ManageQuickSends"))->trigger();
  auto* dialog = window.findChild<ui::QuickSendDialog*>(QStringLiteral("QuickSendDialog"));
  Q_ASSERT(dialog && dialog->isVisible());
  return *dialog;
}

// Adds a command through the dialog's fields, as typed.
void AddCommand(ui::QuickSendDialog& dialog, const QString& name, const QString& content,
                bool hex) {
  QTest::mouseClick(&dialog.AddButton, Qt::LeftButton);
  dialog.NameEdit.setText(name);
  dialog.ContentEdit.setPlainText(content);
  dialog.HexBox.setChecked(hex);
}

QStringList QuickMenuTexts(ui::TFrmMain& window) {
  QStringList texts;
  for (QAction* item : window.findChild<QMenu*>(QStringLiteral("QuickSendMenu"))->actions())
    texts << item->text() + u'|' + item->shortcut().toString();
  return texts;
}

}  // namespace

class QuickSendWindowTest : public QObject {
  Q_OBJECT

 private:
  ui_test::SendWindow windows_;
  ui_test::ScratchFolder files_;
  std::unique_ptr<ui_test::ModalWatcher> watcher_;

  // The list as a window of an earlier run (or a hand) left it in the settings.
  void StoreQuickSends(const QString& text) const {
    QSettings settings(windows_.SettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("send/quick"), text);
  }
  // The texts kept aside beside the settings, full names.
  QStringList AsideFiles() const {
    const QDir folder = QFileInfo(windows_.SettingsFile()).absoluteDir();
    QStringList names;
    for (const QString& name : folder.entryList({QStringLiteral("quick-sends.damaged-*.txt")}))
      names << folder.filePath(name);
    return names;
  }

 private slots:
  void init() {
    windows_.ForgetSettings();
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
  }
  void cleanup() {
    QVERIFY(watcher_->boxes.empty());
    watcher_.reset();
  }

  void keptSentMovedAndRemovedAcrossARestart() {
    ui_test::DrainedDevice device;
    {
      auto window = windows_.MakeOpen(device.SlavePath());
      QCOMPARE(QuickMenuTexts(*window), QStringList{"（无）|"});
      ui::QuickSendDialog& dialog = OpenDialog(*window);
      AddCommand(dialog, "Version", "AT+GMR", false);
      AddCommand(dialog, "Read & write", "01 03 00 00 00 0A", true);
      AddCommand(dialog, "Two lines", "a\nb", false);
      QCOMPARE(QuickMenuTexts(*window),
               (QStringList{"Version|Ctrl+1", "Read && write|Ctrl+2", "Two lines|Ctrl+3"}));
      // Text takes the line ending, hexadecimal the checksum, as from the send area.
      Item(*window, QStringLiteral("LineEnd CR"))->trigger();
      Item(*window, QStringLiteral("Checksum CRC-16/MODBUS"))->trigger();
      window->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window.get()));
      QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
      QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier);
      window->findChild<QAction*>(QStringLiteral("QuickSend 3"))->trigger();  // the menu item
      const QByteArray expected =
          QByteArray("AT+GMR\r") + QByteArray("\x01\x03\x00\x00\x00\x0A\xC5\xCD", 8) + "a\r\nb\r";
      QCOMPARE(Bytes(ui_test::ReceivedBeforeMarker(*window, device)).toHex(' '),
               expected.toHex(' '));
      QCOMPARE(window->edTx.text(), QStringLiteral("Tx:%1").arg(expected.size()));

      // Moved up: the third is now the second, on Ctrl+2; the first removed.
      dialog.Items.setCurrentRow(2);
      QTest::mouseClick(&dialog.UpButton, Qt::LeftButton);
      dialog.Items.setCurrentRow(0);
      QTest::mouseClick(&dialog.RemoveButton, Qt::LeftButton);
      QCOMPARE(QuickMenuTexts(*window), (QStringList{"Two lines|Ctrl+1", "Read && write|Ctrl+2"}));
      window->close();
    }
    auto window = windows_.MakeOpen(device.SlavePath());
    QCOMPARE(QuickMenuTexts(*window), (QStringList{"Two lines|Ctrl+1", "Read && write|Ctrl+2"}));
    ui::QuickSendDialog& dialog = OpenDialog(*window);
    QCOMPARE(dialog.Items.count(), 2);
    dialog.Items.setCurrentRow(1);
    QCOMPARE(dialog.ContentEdit.toPlainText(), QStringLiteral("01 03 00 00 00 0A"));
    QVERIFY(dialog.HexBox.isChecked());
    QVERIFY(dialog.SendButton.isEnabled());
    const std::size_t before = device.ReceivedSize();
    QTest::mouseClick(&dialog.SendButton, Qt::LeftButton);  // the checksum chosen is kept too
    QCOMPARE(Bytes(ui_test::ReceivedWhenAtLeast(device, before + 8).substr(before)).toHex(' '),
             QByteArray("\x01\x03\x00\x00\x00\x0A\xC5\xCD", 8).toHex(' '));
  }

  // Written to a file in one window, read into another that has commands of its own: they
  // are added after those, and a file that does not read is told and taken in no part.
  void exportedFileImportsIntoAnotherWindow() {
    ui_test::DrainedDevice device;
    const QString file = files_.Path() + QStringLiteral("/quick.txt");
    {
      auto window = windows_.Make(device.SlavePath());
      ui::QuickSendDialog& dialog = OpenDialog(*window);
      AddCommand(dialog, "重启", "AT+RST\tnow\\", false);
      AddCommand(dialog, "Ping", "AA 55", true);
      dialog.ChooseExportFile = [&] { return file; };
      QTest::mouseClick(&dialog.ExportButton, Qt::LeftButton);
      window->close();
    }
    windows_.ForgetSettings();
    auto window = windows_.Make(device.SlavePath());
    ui::QuickSendDialog& dialog = OpenDialog(*window);
    AddCommand(dialog, "Mine", "ATI", false);
    dialog.ChooseImportFile = [&] { return file; };
    QTest::mouseClick(&dialog.ImportButton, Qt::LeftButton);
    QCOMPARE(dialog.List(), (ui::QuickSendList{{"Mine", "ATI", false},
                                               {"重启", "AT+RST\tnow\\", false},
                                               {"Ping", "AA 55", true}}));
    QCOMPARE(QuickMenuTexts(*window), (QStringList{"Mine|Ctrl+1", "重启|Ctrl+2", "Ping|Ctrl+3"}));

    // One bad line of three: told by its number, the two others taken.
    const QString bad = files_.MakeFile("bad.txt", "text\tok\tAT\nnonsense\nhex\talso\t01\n");
    dialog.ChooseImportFile = [&] { return bad; };
    QTest::mouseClick(&dialog.ImportButton, Qt::LeftButton);
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    QCOMPARE(watcher_->boxes.front().text,
             QStringLiteral("文件 %1 中有 1 行无法导入，其余 2 条命令已导入。\n"
                            "第 2 行：应为以 Tab 分开的三项：类型、名称、内容")
                 .arg(bad));
    QCOMPARE(dialog.List().size(), std::size_t(5));
    QCOMPARE(dialog.List()[3], (ui::QuickSend{"ok", "AT", false}));
    QCOMPARE(dialog.List()[4], (ui::QuickSend{"also", "01", true}));
    watcher_->boxes.clear();

    // Not UTF-8, or larger than a list: refused whole, with why.
    const QString gbk = files_.MakeFile("gbk.txt", "text\t\xB8\xB4\xCE\xBB\tAT+RST\n");
    const QString large = files_.MakeFile(
        "large.txt", QByteArray(ui::QuickSendFile::kMaxFileBytes, '#').append("\ntext\tx\ty\n"));
    for (const auto& [refusedFile, why] :
         {std::pair{gbk, QStringLiteral("第 1 行不是 UTF-8 文本；快捷发送文件应以 UTF-8 保存。")},
          std::pair{large, QStringLiteral("文件大于 1 MiB，不像快捷发送列表。")}}) {
      dialog.ChooseImportFile = [name = refusedFile] { return name; };
      QTest::mouseClick(&dialog.ImportButton, Qt::LeftButton);
      QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
      QCOMPARE(watcher_->boxes.front().text,
               QStringLiteral("文件 %1 无法导入。%2").arg(refusedFile, why));
      QCOMPARE(dialog.List().size(), std::size_t(5));
      watcher_->boxes.clear();
    }
  }

  // A stored list with a line that does not read (edited by hand): the others are kept, the bad
  // one is told by its number, and the text as it was is kept aside, in the file form, before an
  // edit writes the list over it.
  void aStoredListWithABadLineKeepsTheOthersAndItsText() {
    const QString stored = QStringLiteral("text\tone\tAT\nnonsense\nhex\tthree\t01\n");
    StoreQuickSends(stored);
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    const QString text = watcher_->boxes.front().text;
    QVERIFY2(text.startsWith(QStringLiteral("快捷发送列表中有 1 行无法读取，已保留其余 2 条。\n"
                                            "第 2 行：应为以 Tab 分开的三项：类型、名称、内容\n"
                                            " 原列表已另存为：")),
             qPrintable(text));
    QCOMPARE(QuickMenuTexts(*window), (QStringList{"one|Ctrl+1", "three|Ctrl+2"}));
    const QStringList aside = AsideFiles();
    QCOMPARE(aside.size(), 1);
    QVERIFY(text.endsWith(QDir::toNativeSeparators(aside[0])));
    QCOMPARE(ui_test::FileContents(aside[0]), stored.toUtf8());
    // Mended, it imports whole.
    ui::QuickSendDialog& dialog = OpenDialog(*window);
    AddCommand(dialog, "four", "ATI", false);
    window->close();
    window.reset();
    watcher_->boxes.clear();
    window = windows_.Make(device.SlavePath());
    QCOMPARE(QuickMenuTexts(*window), (QStringList{"one|Ctrl+1", "three|Ctrl+2", "four|Ctrl+3"}));
    QTest::qWait(20);
    QVERIFY(watcher_->boxes.empty());  // what is stored now reads whole
    QFile::remove(aside[0]);
  }

  // When the text cannot be kept aside, no edit of this run writes the list over it.
  void aStoredListThatCannotBeKeptAsideIsNeverWrittenOver() {
    const QString stored = QStringLiteral("text\tone\tAT\nnonsense\n");
    StoreQuickSends(stored);
    const QString folder = QFileInfo(windows_.SettingsFile()).absolutePath();
    const QFile::Permissions was = QFile::permissions(folder);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    if (QFileInfo(folder).isWritable()) {
      QFile::setPermissions(folder, was);
      QSKIP("this user writes into a read-only folder (root)");
    }
    ui_test::DrainedDevice device;
    auto window = windows_.Make(device.SlavePath());
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    QFile::setPermissions(folder, was);  // writable again: only the window's own rule holds
    QVERIFY2(watcher_->boxes.front().text.endsWith(
                 QStringLiteral("，本次对快捷发送的修改不会保存，以免覆盖它。")),
             qPrintable(watcher_->boxes.front().text));
    QVERIFY(AsideFiles().isEmpty());
    ui::QuickSendDialog& dialog = OpenDialog(*window);
    AddCommand(dialog, "two", "ATI", false);
    QCOMPARE(QuickMenuTexts(*window), (QStringList{"one|Ctrl+1", "two|Ctrl+2"}));
    window->close();
    window.reset();
    QCOMPARE(QSettings(windows_.SettingsFile(), QSettings::IniFormat)
                 .value(QStringLiteral("send/quick"))
                 .toString(),
             stored);
    watcher_->boxes.clear();
  }
};

QTEST_MAIN(QuickSendWindowTest)
#include "quick_send_window_test.moc"
