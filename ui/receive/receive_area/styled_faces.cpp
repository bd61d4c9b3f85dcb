/*
 * Builds a face's cells and glyphs from one styled font copy.
 */
#include "ui/receive/receive_area/styled_faces.h"

namespace ui {

StyledFaces::StyledFaces(const QFont& font, int cellPixels, int rowPixels, int ascent)
    : font_(font), cellPixels_(cellPixels), rowPixels_(rowPixels), ascent_(ascent) {
  Make(faces_[0], false, false);
}

void StyledFaces::Make(Face& face, bool bold, bool italic) {
  QFont font = font_;
  font.setBold(bold);
  font.setItalic(italic);
  // Made() tests only cells, so both must be filled in the same call.
  face.cells.emplace(font, cellPixels_, rowPixels_, ascent_);
  face.glyphs.emplace(font);
}

}  // namespace ui
