// The send area's history: the texts the user sent by hand, newest last, at most kLimit of them,
// never the same text twice in a row. Walking it (older, newer) starts from the text being
// edited, which the walk gives back when it comes past the newest again.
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

  explicit SendHistory(QStringList items = {});

  // A text that was sent; an empty one, or the newest again, is not kept (false). Ends any walk.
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
