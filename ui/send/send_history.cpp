/*
 * Steps through the sent texts by one index, position_, whose value items_.size() stands for the
 * draft being edited rather than a stored text.
 */
#include "ui/send/send_history.h"

#include <utility>

namespace ui {

SendHistory::SendHistory(QStringList items) : items_(std::move(items)) {
  // Filtering comes before the cut to kLimit, so dropped texts take no places from good ones.
  items_.removeIf([](const QString& text) { return text.isEmpty() || TooLong(text); });
  if (items_.size() > kLimit) items_.remove(0, items_.size() - kLimit);
  position_ = items_.size();
}

bool SendHistory::TooLong(const QString& text) {
  // A UTF-16 unit is at least one byte of UTF-8: a longer text needs no count.
  return text.size() > kMaxTextBytes || text.toUtf8().size() > kMaxTextBytes;
}

bool SendHistory::Remember(const QString& text) {
  // Set before the checks, so a text that is not kept ends the walk too.
  position_ = items_.size();
  edited_.clear();
  if (text.isEmpty() || TooLong(text) || (!items_.isEmpty() && items_.back() == text)) return false;
  items_.append(text);
  if (items_.size() > kLimit) items_.removeFirst();
  position_ = items_.size();
  return true;
}

std::optional<QString> SendHistory::Older(const QString& current) {
  if (position_ == 0) return std::nullopt;
  // Only the first step back saves the draft; later steps would overwrite it with a recalled text.
  if (position_ == items_.size()) edited_ = current;
  return items_[--position_];
}

std::optional<QString> SendHistory::Newer() {
  if (position_ >= items_.size()) return std::nullopt;
  ++position_;
  return position_ == items_.size() ? edited_ : items_[position_];
}

}  // namespace ui
