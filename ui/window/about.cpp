// The About box, reached on every system from the 帮助 menu, the window's context menu and F1,
// and on Windows from the system menu too (elsewhere the title-bar menu belongs to the window
// manager).
#include <QKeySequence>
#include <QStringList>

#include "platform/system_menu.h"
#include "ui/kit/words.h"
#include "ui/window/frm_main.h"

namespace ui {

void TFrmMain::AddAboutItem() {
  AboutAction.setText(Words::tr("关于"));
  AboutAction.setObjectName(QStringLiteral("About"));
  AboutAction.setShortcut(QKeySequence(Qt::Key_F1));
  AboutAction.setShortcutContext(Qt::WindowShortcut);
  connect(&AboutAction, &QAction::triggered, this, [this] { HandleSysCommand(IDM_ABOUT); });
  Menus.Help->addAction(&AboutAction);
  addAction(&AboutAction);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  // Where the system has a title-bar menu (Windows), the item goes there too, after a separator.
  if (platform::HasSystemMenu())
    platform::AppendSystemMenuItem(SystemWindow(), IDM_ABOUT, Words::tr("关于").toStdU16String());
}

bool TFrmMain::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  // Qt and the system handle the standard commands (move, size, close) as usual; we only add
  // ours.
  if (const std::optional<std::uint32_t> command = platform::SystemMenuCommand(message))
    HandleSysCommand(*command);
  if (platform::IsPortArrivalOrRemoval(message)) LivePortList.MayHaveChanged();
  return QMainWindow::nativeEvent(eventType, message, result);
}

void TFrmMain::HandleSysCommand(quint32 CmdType) {
  // The system's own commands (move, size, close) are the window manager's business; only the
  // About item is ours.
  if (CmdType == IDM_ABOUT) {
    MessageBox(AboutText(), Words::tr("关于"), QMessageBox::NoIcon);
  }
}

QString TFrmMain::AboutText() const {
  const QStringList lines = {
      Words::tr("串口调试终端 V%1").arg(QStringLiteral(TERMINAL_VERSION)),
      QString(),
      Words::tr("本版特点："),
      Words::tr("    任意波特率，接收数据不丢失"),
      QString(),
      Words::tr("一款面向设备开发与测试的串口调试工具："),
      Words::tr("    收发文本或十六进制数据，可定时发送，可发送文件"),
      QString(),
      Words::tr("仅供学习和测试使用。"),
      QString(),
      Words::tr("制作："),
      Words::tr("    串口调试终端项目组"),
  };
  return lines.join(u'\n');
}

}  // namespace ui
