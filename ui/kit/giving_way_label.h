// A label of the status strip that gives way when the strip is short: its whole text while it
// has the room, elided at the right otherwise, with the whole text in its tooltip then.
//
// Threads: main thread only, like the label.
#pragma once

#include <QLabel>
#include <QString>

namespace ui {

class GivingWayLabel {
 public:
  // Tip: the label's own tooltip, shown after the whole text while the text is elided.
  explicit GivingWayLabel(QLabel& Label, QString Tip = {});

  // Shown in the width last given (whole before any).
  void SetText(const QString& Whole);
  const QString& Text() const { return whole_; }
  int WholeWidth() const;
  // Shows the text in Width and takes Width as the label's own.
  void ShowIn(int Width);

 private:
  QLabel& label_;
  QString tip_;
  QString whole_;
  int width_ = -1;  // none given yet
};

}  // namespace ui
