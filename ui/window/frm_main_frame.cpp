// The frame around the stored window: the client area as the main window's central widget, a
// menu bar above it for the options and actions the program adds (its menus: window_menus.h),
// and a status strip below it for live state. The window grows by the bars' height; the client
// area keeps its stored size.
// Threads: see frm_main.h.
#include <QGuiApplication>
#include <QLayout>
#include <QStatusBar>
#include <limits>

#include "ui/window/frm_main.h"

namespace ui {

void TFrmMain::BuildFrame() {
  ClientArea.setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(&ClientArea);
  // The menus are made with the members (Menus), before the features that fill them.
  menuBar()->setObjectName(QStringLiteral("MenuBar"));
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  // In the strip once the window has its font (the strip's height follows the font it had when a
  // widget came in), and before the window takes its size, so that it counts in the height.
  statusBar()->addPermanentWidget(&LineFeature.Panel);
}

void TFrmMain::ShareStatusStrip() {
  const int file = StripFitting.AddPart(FileProgressFeature.Label(),
                                        [this](int Width) { FileProgressFeature.ShowIn(Width); });
  const int counts = StripFitting.AddPart(LineFeature.Panel.ErrorCounts, [this](int Width) {
    LineFeature.Panel.ErrorCountsText.ShowIn(Width);
  });
  const int flow = StripFitting.AddPart(
      LineFeature.Panel.FlowLabel, [this](int Width) { LineFeature.Panel.FlowText.ShowIn(Width); });
  // Served first, given way last: a file's figures and its cancel, the flow control (which,
  // chosen wrong, stops the line), the beginning and end of the file's name, the error counts,
  // and then the rest of the name.
  constexpr int kNameShort = 12;  // characters
  StripFitting.AddClaim(file, [this] { return FileProgressFeature.WidthWith(0); });
  StripFitting.AddClaim(flow, [this] { return LineFeature.Panel.FlowText.WholeWidth(); });
  StripFitting.AddClaim(file, [this] { return FileProgressFeature.WidthWith(kNameShort); });
  StripFitting.AddClaim(counts, [this] { return LineFeature.Panel.ErrorCountsText.WholeWidth(); });
  StripFitting.AddClaim(
      file, [this] { return FileProgressFeature.WidthWith(std::numeric_limits<int>::max()); });
  LineFeature.Panel.TextsChanged = [this] { StripFitting.Fit(); };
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
