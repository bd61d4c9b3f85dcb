// Threads: see rx_redraw.h.
#include "ui/window/rx_redraw.h"

#include <utility>

namespace ui {

RxRedraw::RxRedraw(TReceiveLogView& Area, std::function<void()> Redraw)
    : redraw_(std::move(Redraw)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kWithoutFrameMs);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { RedrawNow(); });
  QObject::connect(&Area, &TReceiveLogView::FrameShown, &timer_, [this] {
    if (pending_ && (!shown_.isValid() || shown_.hasExpired(kRefreshMs))) RedrawNow();
  });
}

void RxRedraw::Start() {
  pending_ = true;
  timer_.start();
}

void RxRedraw::RedrawNow() {
  pending_ = false;
  timer_.stop();
  shown_.start();
  redraw_();
}

}  // namespace ui
