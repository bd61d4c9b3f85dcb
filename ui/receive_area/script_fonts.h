// Qt chooses a font for a script the first time it meets a character of that script. For the
// scripts it lays out only through a font's OpenType tables, it looks at every installed face in
// turn for those tables, and with FreeType (Linux) it opens each face's file to look and closes
// it again when the face has none: about 4 ms a face, so near 100 ms a script on a machine with
// two dozen faces. Random bytes shown as text (a wrong baud rate) meet fourteen such scripts in
// their first few kilobytes: over a second of the window's thread, in stalls of 100 ms.
//
// A face that something holds open is not opened again. So the first time one of these scripts
// comes, every installed face is held open, its font is chosen, and the other scripts' fonts are
// chosen one per event-loop turn after it; then the faces are let go. One wait about as long as
// the first script alone cost before, and none after.
//
// Threads: main thread only (Qt keeps its font choices per thread).
#pragma once

#include <QFont>
#include <QTimer>
#include <vector>

namespace ui {

class ScriptFonts {
 public:
  // Faces held at most: a machine with hundreds of families would hold hundreds of faces (and
  // the tables Qt copies out of each) at once. Qt opens the others as before, for each script.
  static constexpr int kMostHeld = 64;
  // Characters of the scripts Qt lays out only through OpenType tables, one of each.
  static const std::vector<char32_t>& Samples();

  explicit ScriptFonts(const QFont& font);
  ScriptFonts(const ScriptFonts&) = delete;
  ScriptFonts& operator=(const ScriptFonts&) = delete;

  // Called before the font first measures or draws `code`.
  void Meet(char32_t code);
  // True while faces are held and fonts of scripts not yet met are being chosen.
  bool Choosing() const { return !held_.empty(); }

 private:
  void ChooseNext();

  QFont font_;
  std::vector<QFont> held_;         // one font per installed family, each holding its face
  std::vector<char32_t> toChoose_;  // a character of each script whose font comes next
  QTimer nextTurn_;
  bool met_ = false;
};

}  // namespace ui
