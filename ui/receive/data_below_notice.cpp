// Threads: see data_below_notice.h.
#include "ui/receive/data_below_notice.h"
#include "ui/kit/words.h"

namespace ui {

DataBelowNotice::DataBelowNotice(TReceiveLogView& Area, QStatusBar& Strip) : strip_(Strip) {
  label_.setObjectName(QStringLiteral("DataBelowLabel"));
  label_.setText(Words::tr("↓ 有新数据（按 End 回到末尾）"));
  label_.hide();
  // With label_ as the context the connection ends with the label, so no signal calls Show after
  // the label is gone.
  QObject::connect(&Area, &TReceiveLogView::DataBelowChanged, &label_,
                   [this](bool Below) { Show(Below); });
}

void DataBelowNotice::Show(bool Below) {
  // addWidget makes the strip the parent, so the label is added once.
  if (Below && label_.parent() != &strip_) strip_.addWidget(&label_);
  label_.setVisible(Below);
}

}  // namespace ui
