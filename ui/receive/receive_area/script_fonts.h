// Qt chooses a font for a script the first time it meets a character of that script. For the
// scripts it lays out only through a font's OpenType tables, it looks at every installed face in
// turn for those tables, and with FreeType (Linux) it opens each face's file to look and closes
// it again when the face has none: about 4 ms a face, so near 100 ms a script on a machine with
// two dozen faces. Random bytes shown as text (a wrong baud rate) meet fourteen such scripts in
// their first few kilobytes: over a second of the window's thread, in stalls of 100 ms.
//
// A face that something holds open is not opened again. So every installed face is opened and
// held, and then each script's font is chosen, one step per event-loop turn from the start, before
// any such character has come; then the faces are let go. A character of one of these scripts
// that comes before the steps are done opens the faces still unopened at once, so that its own
// font is chosen with all of them held, and the steps go on with the rest.
//
// Threads: main thread only (Qt keeps its font choices per thread).
#pragma once

#include <QFont>
#include <QStringList>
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

  // Starts the steps (not on Windows, whose font engines come from the system's own font cache:
  // nothing is opened per face there).
  explicit ScriptFonts(const QFont& font);
  ScriptFonts(const ScriptFonts&) = delete;
  ScriptFonts& operator=(const ScriptFonts&) = delete;

  // Called before the font first measures or draws `code`.
  void Meet(char32_t code);
  // True until every script's font has been chosen (and while faces are held for that).
  bool Choosing() const { return nextTurn_.isActive(); }
  int HeldFaces() const { return static_cast<int>(held_.size()); }

 private:
  void Step();
  void OpenFace();

  QFont font_;
  QStringList families_;  // one per face to hold, listed at the first step
  bool listed_ = false;
  std::vector<QFont> held_;         // one font per family opened so far, each holding its face
  std::vector<char32_t> toChoose_;  // a character of each script whose font is still to choose
  QTimer nextTurn_;
};

}  // namespace ui
