// The frame around the stored window: the client area as the main window's central widget, a
// menu bar above it for the options and actions the program adds, and a status strip below it
// for live state. The window grows by the bars' height; the client area keeps its stored size.
// Threads: see frm_main.h.
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>

#include "ui/window/frm_main.h"

namespace ui {

void TFrmMain::BuildFrame() {
  ClientArea.setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(&ClientArea);
  // Menu titles have no Alt letter ('&'): it would take Alt+S from the send area, or an Alt
  // letter from a control of the client area.
  menuBar()->setObjectName(QStringLiteral("MenuBar"));
  const struct {
    QMenu*& menu;
    const char* title;
    const char* name;
  } menus[] = {{Menus.Port, "端口", "PortMenu"},       {Menus.View, "显示", "ViewMenu"},
               {Menus.Send, "发送", "SendMenu"},       {Menus.Line, "线路", "LineMenu"},
               {Menus.Capture, "记录", "CaptureMenu"}, {Menus.Help, "帮助", "HelpMenu"}};
  for (const auto& menu : menus) {
    menu.menu = menuBar()->addMenu(QString::fromUtf8(menu.title));
    menu.menu->setObjectName(QString::fromLatin1(menu.name));
  }
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  // In the strip before the window takes its size, so that it counts in the strip's height.
  statusBar()->addPermanentWidget(&LineSignals);
}

void TFrmMain::ResizeClientArea(QSize Size) {
  // A window that is not shown yet lays out its bars and its client area only when asked: ask
  // now, to learn what the bars take, and again once the window has its size.
  layout()->activate();
  resize(Size + (size() - ClientArea.size()));
  layout()->invalidate();
  layout()->activate();
}

std::uintptr_t TFrmMain::SystemWindow() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal")) return 0;
  return static_cast<std::uintptr_t>(winId());
}

}  // namespace ui
