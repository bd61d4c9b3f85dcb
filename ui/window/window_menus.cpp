// Threads: see window_menus.h.
#include "ui/window/window_menus.h"

namespace ui {

WindowMenus::WindowMenus(QMenuBar& Bar) {
  // Menu titles have no Alt letter ('&'): it would take Alt+S from the send area, or an Alt
  // letter from a control of the client area.
  const struct {
    QMenu*& menu;
    const char* title;
    const char* name;
  } menus[] = {{Port, "端口", "PortMenu"},       {View, "显示", "ViewMenu"},
               {Send, "发送", "SendMenu"},       {Line, "线路", "LineMenu"},
               {Capture, "记录", "CaptureMenu"}, {Automation, "自动", "AutomationMenu"},
               {Help, "帮助", "HelpMenu"}};
  for (const auto& menu : menus) {
    menu.menu = Bar.addMenu(QString::fromUtf8(menu.title));
    menu.menu->setObjectName(QString::fromLatin1(menu.name));
  }
}

}  // namespace ui
