// The send area's history: the texts the user sent by hand, newest last, at most kLimit of them,
// never the same text twice in a row, none longer than kMaxTextBytes (in UTF-8: a pasted
// megabyte is sent, not kept, and the settings that keep the history stay small). Walking it
// (older, newer) starts from the text being edited, which the walk gives back when it comes
// past the newest again.
//
// Threads: main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

class SendHistory {
 public:
  static constexpr qsizetype kLimit = 100;
  static constexpr qsizetype kMaxTextBytes = 4 * 1024;

  // Stored texts too long to keep (an older file) are left out, as empty ones are.
  explicit SendHistory(QStringList items = {});

  static bool TooLong(const QString& text);
  // A text that was sent; an empty one, the newest again, or one too long, is not kept (false).
  // Ends any walk.
  bool Remember(const QString& text);
  // One step back from the text shown (current: what the area holds now, kept for the way
  // back); nothing when there is no older text.
  std::optional<QString> Older(const QString& current);
  // One step forward; past the newest, the text that was being edited. Nothing when not walking.
  std::optional<QString> Newer();

  const QStringList& Items() const { return items_; }

 private:
  QStringList items_;
  qsizetype position_ = 0;  // items_.size() while not walking
  QString edited_;          // the area's text when the walk began
};

}  // namespace ui
