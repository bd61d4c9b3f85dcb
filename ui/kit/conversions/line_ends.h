// Text-file line ends as they go out on the line: a line ends at CR LF, at a lone CR or at a
// lone LF (LF then CR is two line ends with an empty line between), and every line, the last
// one too, goes out followed by CR LF. Every other byte, zero included, passes unchanged.
//
// The file comes in pieces of any size; a CR at the end of one piece and an LF at the start of
// the next are one line end, because the converter remembers the CR.
#pragma once

#include <string>
#include <string_view>

namespace ui {

class LineEndConverter {
 public:
  // Appends the converted bytes of the next piece to Out.
  void Convert(std::string_view Piece, std::string& Out);
  // Appends what the end of the text needs: CR LF after a last line that has no line end.
  // An empty text gives nothing.
  void Finish(std::string& Out);

 private:
  bool afterCr_ = false;   // the last byte seen was a CR, already sent as CR LF
  bool lineOpen_ = false;  // bytes of a line seen since the last line end
};

}  // namespace ui
