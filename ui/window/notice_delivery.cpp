#include "ui/window/notice_delivery.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// Linux: watches the wake-up descriptor while notices come now and then, and looks on a beat
// while they keep coming. At any time either the notifier is on or the beat runs, so no notice
// waits for a look that nothing will make. A poster that has to wait for room (a flood that the
// beat held up) is answered at once, and no look is held for the next two beats.
class NoticeWatch : public QObject {
 public:
  NoticeWatch(platform::MessageWindow& window, QObject& context, std::function<void()> afterLook)
      : window_(window),
        notifier_(window.WakeHandle(), QSocketNotifier::Read),
        roomNotifier_(window.RoomWantedHandle(), QSocketNotifier::Read),
        afterLook_(std::move(afterLook)) {
    beat_.setSingleShot(true);
    connect(&notifier_, &QSocketNotifier::activated, &context, [this] { Woken(); });
    connect(&roomNotifier_, &QSocketNotifier::activated, &context, [this] { RoomWanted(); });
    connect(&beat_, &QTimer::timeout, &context, [this] { Beat(); });
  }

 private:
  void Woken() {
    const auto now = Clock::now();
    const auto sinceLook = now - lastLook_;
    if (caughtUp_ && sinceLook < kNoticeBeat && !Busy(now) && now >= floodUntil_) {
      // The last look was moments ago and took everything, and looks take little of the main
      // thread: more of a stream. Wait for the beat.
      notifier_.setEnabled(false);
      beat_.start(std::chrono::ceil<std::chrono::milliseconds>(kNoticeBeat - sinceLook));
      return;
    }
    Look();
  }

  void RoomWanted() {
    window_.TakeRoomWanted();
    // Held looks would leave the poster waiting a beat after each room's worth of notices. The
    // look itself comes from the descriptor (readable: the queue is full) at the loop's next
    // turn, not here, so that a turn never makes two looks without timers between them.
    floodUntil_ = Clock::now() + 2 * kNoticeBeat;
    beat_.stop();
    notifier_.setEnabled(true);
  }

  void Beat() {
    // Set before the look, so that it falls due no later than a frame the look asks for: that
    // frame then goes out after the next look, in its wake-up.
    beat_.start(kNoticeBeat);
    const std::optional<std::size_t> delivered = Look();
    if (!delivered) return;
    if (*delivered == 0 || !caughtUp_) {
      // Quiet again (the next notice is answered at once), or a flood whose rest is handed over
      // in slices: either way the descriptor wakes the loop.
      beat_.stop();
      notifier_.setEnabled(true);
    }  // else still coming: the next look on the beat as well
  }

  // How many notices were delivered; nothing when a handler closed the whole window.
  std::optional<std::size_t> Look() {
    lastLook_ = Clock::now();
    const QPointer<NoticeWatch> alive(this);
    const std::size_t delivered = window_.DeliverPending(kNoticeSlice);
    if (!alive) return std::nullopt;
    if (delivered > 0 && afterLook_) {
      afterLook_();
      if (!alive) return std::nullopt;
    }
    const auto took = Clock::now() - lastLook_;
    // A look that used its whole slice left the rest of a flood waiting (and the descriptor
    // readable): that rest goes on at the next turn of the loop, not a beat later.
    caughtUp_ = took < kNoticeSlice;
    if (lastLook_ - busyFrom_ >= kNoticeBeat) {
      busyBefore_ = busy_;
      busy_ = {};
      busyFrom_ = lastLook_;
    }
    busy_ += took;
    return delivered;
  }

  // Whether looks took a fifth of a beat (8 ms) or more over the last beat or two. Then notices
  // come faster than a stream of small runs, and a held look would only leave the worker waiting
  // for room in the queue (a burst that the main thread has just caught up with).
  bool Busy(Clock::time_point now) const {
    const auto recent = now - busyFrom_ < 2 * kNoticeBeat ? busy_ + busyBefore_ : busy_;
    return recent * 5 >= kNoticeBeat;
  }

  platform::MessageWindow& window_;
  QSocketNotifier notifier_;
  QSocketNotifier roomNotifier_;
  std::function<void()> afterLook_;
  QTimer beat_;
  Clock::time_point lastLook_{};
  Clock::time_point floodUntil_{};  // no look is held before then
  bool caughtUp_ = false;
  // The time looks took since busyFrom_, and in the beat before it.
  Clock::time_point busyFrom_{};
  Clock::duration busy_{};
  Clock::duration busyBefore_{};
};

}  // namespace

std::unique_ptr<QObject> DeliverNoticesInSlices(platform::MessageWindow& window, QObject& context,
                                                std::function<void()> afterLook) {
  if (window.WakeHandle() < 0) {
    window.DeliverInSlices(kNoticeSlice, [&context](std::function<void()> work) {
      QMetaObject::invokeMethod(&context, std::move(work), Qt::QueuedConnection);
    });
    return nullptr;
  }
  return std::make_unique<NoticeWatch>(window, context, std::move(afterLook));
}

}  // namespace ui
