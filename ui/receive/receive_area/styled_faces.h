// The receive area's grid font in the faces that text styles ask for (regular, bold, italic,
// bold italic), each with its ready-made ASCII cells and its laid-out characters. The regular
// face is made at once; the others when text in them is first drawn, so a log without styles
// costs nothing more. Every face sits on the regular face's grid and baseline.
//
// Threads: main thread only (it paints).
#pragma once

#include <QFont>
#include <array>
#include <optional>

#include "ui/receive/receive_area/ascii_cells.h"
#include "ui/receive/receive_area/cluster_glyphs.h"

namespace ui {

class StyledFaces {
 public:
  StyledFaces(const QFont& font, int cellPixels, int rowPixels, int ascent);

  AsciiCells& Cells(bool bold, bool italic) { return Made(bold, italic).cells.value(); }
  ClusterGlyphs& Glyphs(bool bold, bool italic) { return Made(bold, italic).glyphs.value(); }

 private:
  struct Face {
    std::optional<AsciiCells> cells;
    std::optional<ClusterGlyphs> glyphs;
  };

  Face& Made(bool bold, bool italic) {
    Face& face = faces_[(bold ? 1 : 0) + (italic ? 2 : 0)];
    if (!face.cells) Make(face, bold, italic);
    return face;
  }
  void Make(Face& face, bool bold, bool italic);

  QFont font_;
  int cellPixels_;
  int rowPixels_;
  int ascent_;
  std::array<Face, 4> faces_;
};

}  // namespace ui
