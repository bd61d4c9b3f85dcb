#include "ui/kit/conversions/line_ends.h"

namespace ui {

void LineEndConverter::Convert(std::string_view Piece, std::string& Out) {
  Out.reserve(Out.size() + Piece.size() + Piece.size() / 16 + 2);
  std::size_t runStart = 0;  // bytes from here up to the next line-end byte go out unchanged
  for (std::size_t i = 0; i < Piece.size(); ++i) {
    const char byte = Piece[i];
    if (byte != '\r' && byte != '\n') continue;
    if (i > runStart) {
      Out.append(Piece.data() + runStart, i - runStart);
      afterCr_ = false;
      lineOpen_ = true;
    }
    runStart = i + 1;
    if (byte == '\r') {
      Out += "\r\n";
      afterCr_ = true;
    } else {
      if (!afterCr_) Out += "\r\n";  // the LF of a CR LF went out with its CR
      afterCr_ = false;
    }
    lineOpen_ = false;
  }
  if (Piece.size() > runStart) {
    Out.append(Piece.data() + runStart, Piece.size() - runStart);
    afterCr_ = false;
    lineOpen_ = true;
  }
}

void LineEndConverter::Finish(std::string& Out) {
  if (lineOpen_) Out += "\r\n";
  lineOpen_ = false;
  afterCr_ = false;
}

}  // namespace ui
