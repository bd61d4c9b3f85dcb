// How the stored window's panels share its client area: Panel2 at the bottom keeps its height and
// Panel1 fills what it leaves; Panel3 on Panel1's left keeps its width and Memo1 fills the rest;
// in Panel2, Memo2 widens and BitBtn1 stays in the corner as the window grows.
//
// Threads: main thread only.
#pragma once

#include <QBoxLayout>
#include <QFrame>
#include <QWidget>

#include "ui/window/right_anchors.h"

namespace ui {

struct StoredLayout {
  // Panel2 is 698 wide as stored: its anchored controls keep their distance to that edge.
  StoredLayout(QWidget& ClientArea, QFrame& Panel1, QFrame& Panel2)
      : WindowRows(&ClientArea), Panel1Columns(&Panel1), Panel2Anchors(Panel2, 698) {}

  QVBoxLayout WindowRows;
  QHBoxLayout Panel1Columns;
  RightAnchors Panel2Anchors;
};

}  // namespace ui
