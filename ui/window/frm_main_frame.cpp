// The frame around the stored window: the client area as the main window's central widget, a
// menu bar above it for the options and actions the program adds, and a status strip below it
// for live state. The window grows by the bars' height; the client area keeps its stored size.
// Threads: see frm_main.h.
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <limits>

#include "ui/window/frm_main.h"

namespace ui {

WindowMenus TFrmMain::MakeMenus() {
  // Menu titles have no Alt letter ('&'): it would take Alt+S from the send area, or an Alt
  // letter from a control of the client area.
  menuBar()->setObjectName(QStringLiteral("MenuBar"));
  WindowMenus made;
  const struct {
    QMenu*& menu;
    const char* title;
    const char* name;
  } menus[] = {{made.Port, "端口", "PortMenu"},       {made.View, "显示", "ViewMenu"},
               {made.Send, "发送", "SendMenu"},       {made.Line, "线路", "LineMenu"},
               {made.Capture, "记录", "CaptureMenu"}, {made.Help, "帮助", "HelpMenu"}};
  for (const auto& menu : menus) {
    menu.menu = menuBar()->addMenu(QString::fromUtf8(menu.title));
    menu.menu->setObjectName(QString::fromLatin1(menu.name));
  }
  return made;
}

void TFrmMain::BuildFrame() {
  ClientArea.setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(&ClientArea);
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  // In the strip before the window takes its size, so that it counts in the strip's height.
  statusBar()->addPermanentWidget(&LineSignals);
}

void TFrmMain::ShareStatusStrip() {
  const int file = StripFitting.AddPart(FileProgressFeature.Label(),
                                        [this](int Width) { FileProgressFeature.ShowIn(Width); });
  const int counts = StripFitting.AddPart(
      LineSignals.ErrorCounts, [this](int Width) { LineSignals.ErrorCountsText.ShowIn(Width); });
  const int flow = StripFitting.AddPart(LineSignals.FlowLabel,
                                        [this](int Width) { LineSignals.FlowText.ShowIn(Width); });
  // Served first, given way last: a file's figures and its cancel, the flow control (which,
  // chosen wrong, stops the line), the beginning and end of the file's name, the error counts,
  // and then the rest of the name.
  constexpr int kNameShort = 12;  // characters
  StripFitting.AddClaim(file, [this] { return FileProgressFeature.WidthWith(0); });
  StripFitting.AddClaim(flow, [this] { return LineSignals.FlowText.WholeWidth(); });
  StripFitting.AddClaim(file, [this] { return FileProgressFeature.WidthWith(kNameShort); });
  StripFitting.AddClaim(counts, [this] { return LineSignals.ErrorCountsText.WholeWidth(); });
  StripFitting.AddClaim(
      file, [this] { return FileProgressFeature.WidthWith(std::numeric_limits<int>::max()); });
  LineSignals.TextsChanged = [this] { StripFitting.Fit(); };
  StripFitting.Fit();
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
