#include "ui/line_ends.h"

namespace ui {

void LineEndConverter::Convert(std::string_view Piece, std::string& Out) {
  Out.reserve(Out.size() + Piece.size() + Piece.size() / 16 + 2);
  for (const char byte : Piece) {
    if (byte == '\r') {
      Out += "\r\n";
      afterCr_ = true;
      lineOpen_ = false;
    } else if (byte == '\n') {
      if (!afterCr_) Out += "\r\n";  // the LF of a CR LF went out with its CR
      afterCr_ = false;
      lineOpen_ = false;
    } else {
      Out += byte;
      afterCr_ = false;
      lineOpen_ = true;
    }
  }
}

void LineEndConverter::Finish(std::string& Out) {
  if (lineOpen_) Out += "\r\n";
  lineOpen_ = false;
  afterCr_ = false;
}

}  // namespace ui
