// Threads: see window_menus.h.
#include "ui/window/window_menus.h"

#include "ui/kit/words.h"

namespace ui {

WindowMenus::WindowMenus(QMenuBar& Bar) {
  // Menu titles have no Alt letter ('&'): it would take Alt+S from the send area, or an Alt
  // letter from a control of the client area.
  const struct {
    QMenu*& menu;
    const char* title;
    const char* name;
  } menus[] = {{Port, QT_TRANSLATE_NOOP("Words", "端口"), "PortMenu"},
               {View, QT_TRANSLATE_NOOP("Words", "显示"), "ViewMenu"},
               {Send, QT_TRANSLATE_NOOP("Words", "发送"), "SendMenu"},
               {Line, QT_TRANSLATE_NOOP("Words", "线路"), "LineMenu"},
               {Capture, QT_TRANSLATE_NOOP("Words", "记录"), "CaptureMenu"},
               {Automation, QT_TRANSLATE_NOOP("Words", "自动"), "AutomationMenu"},
               {Help, QT_TRANSLATE_NOOP("Words", "帮助"), "HelpMenu"}};
  for (const auto& menu : menus) {
    menu.menu = Bar.addMenu(Words::tr(menu.title));
    menu.menu->setObjectName(QString::fromLatin1(menu.name));
  }
}

}  // namespace ui
