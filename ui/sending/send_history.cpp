/*
 * Keeps the sent texts and a walking position, where items_.size() stands for the text being
 * edited.
 */
#include "ui/sending/send_history.h"

#include <utility>

namespace ui {

SendHistory::SendHistory(QStringList items) : items_(std::move(items)) {
  items_.removeAll(QString());
  if (items_.size() > kLimit) items_.remove(0, items_.size() - kLimit);
  position_ = items_.size();
}

bool SendHistory::Remember(const QString& text) {
  position_ = items_.size();
  edited_.clear();
  // Tested after the reset above, so a text that is not kept still ends the walk.
  if (text.isEmpty() || (!items_.isEmpty() && items_.back() == text)) return false;
  items_.append(text);
  if (items_.size() > kLimit) items_.removeFirst();
  position_ = items_.size();
  return true;
}

std::optional<QString> SendHistory::Older(const QString& current) {
  if (position_ == 0) return std::nullopt;
  // Saved on the first step only; on later steps current is a history text, not the user's draft.
  if (position_ == items_.size()) edited_ = current;
  return items_[--position_];
}

std::optional<QString> SendHistory::Newer() {
  if (position_ >= items_.size()) return std::nullopt;
  ++position_;
  return position_ == items_.size() ? edited_ : items_[position_];
}

}  // namespace ui
