// Quick sends against a pseudo-terminal device, as the user keeps and uses them: added and
// edited in their dialog, sent with Ctrl+1 to Ctrl+9, from the menu and from the dialog, moved
// and removed, kept across a restart, and carried to another window through a file.
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "tests/ui/drained_device.h"
#include "tests/ui/modal_watcher.h"
#include "tests/ui/scratch_folder.h"
#include "tests/ui/send_window.h"
#include "ui/frm_main.h"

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

    const QString bad = files_.MakeFile("bad.txt", "text\tok\tAT\nnonsense\n");
    dialog.ChooseImportFile = [&] { return bad; };
    QTest::mouseClick(&dialog.ImportButton, Qt::LeftButton);
    QTRY_COMPARE(watcher_->boxes.size(), std::size_t(1));
    QVERIFY2(watcher_->boxes.front().text.contains(QStringLiteral("第 2 行")),
             qPrintable(watcher_->boxes.front().text));
    QCOMPARE(dialog.List().size(), std::size_t(3));
    watcher_->boxes.clear();
  }
};

QTEST_MAIN(QuickSendWindowTest)
#include "quick_send_window_test.moc"
