// Threads: see skipped_ticks.h.
#include "ui/send/skipped_ticks.h"
#include "ui/kit/words.h"

namespace ui {

SkippedTicks::SkippedTicks(QStatusBar& Strip) : strip_(Strip) {
  label_.setObjectName(QStringLiteral("SkippedTicksLabel"));
  Show();
}

void SkippedTicks::CountOne() {
  ++count_;
  Show();
}

void SkippedTicks::Reset() {
  count_ = 0;
  Show();
}

void SkippedTicks::Show() {
  label_.setText(Words::tr("跳过 %1 次自动发送").arg(count_));
  // addWidget makes the strip the label's parent, so this runs once. It comes before setVisible
  // because a label without a parent would open as a window of its own.
  if (count_ != 0 && label_.parent() != &strip_) strip_.addWidget(&label_);
  label_.setVisible(count_ != 0);
}

}  // namespace ui
