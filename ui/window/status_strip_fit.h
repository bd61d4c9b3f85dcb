// The status strip when it is short of room. What must show whole (the lamps and switches of
// the line, the strip's notes) keeps its width, and the parts that may give way share the rest
// by their claims: each claim asks that its part be that wide, and the claims are served in the
// order they were made, each as far as the room left allows. So the part of a late claim gives
// way first, and a part may claim a little early and the rest late. The window's minimum width
// does not grow with the strip (a status bar's width does not count in it).
//
// The strip's layout tells what the rest needs: its minimum width, less what the parts take
// now (each part's width is its fixed width). The fit runs when the strip is shown, resized or
// laid out anew (a note shown or hidden), and when the window changes a part's text (Fit).
//
// Threads: main thread only.
#pragma once

#include <QObject>
#include <QStatusBar>
#include <QWidget>
#include <functional>
#include <vector>

namespace ui {

class StatusStripFit : public QObject {
 public:
  explicit StatusStripFit(QStatusBar& Strip);

  // Widget: in the strip, or in a widget of it; while hidden, it is left out. Show shows it in
  // the width given, and takes that width as its fixed width. Gives the part's number.
  int AddPart(QWidget& Widget, std::function<void(int)> Show);
  // Which: a number AddPart gave. Served after the claims made before it.
  void AddClaim(int Which, std::function<int()> Width);
  void Fit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Part {
    QWidget* widget;
    std::function<void(int)> show;
  };
  struct Claim {
    int part;
    std::function<int()> width;
  };

  QStatusBar& strip_;
  std::vector<Part> parts_;
  std::vector<Claim> claims_;
  bool fitting_ = false;
};

}  // namespace ui
