#include "ui/notice_delivery.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <utility>

namespace ui {
namespace {

using Clock = std::chrono::steady_clock;

// Linux: watches the wake-up descriptor while notices come now and then, and looks on a beat
// while they keep coming. At any time either the notifier is on or the beat runs, so no notice
// waits for a look that nothing will make.
class NoticeWatch : public QObject {
 public:
  NoticeWatch(platform::MessageWindow& window, QObject& context)
      : window_(window), notifier_(window.WakeHandle(), QSocketNotifier::Read) {
    beat_.setSingleShot(true);
    connect(&notifier_, &QSocketNotifier::activated, &context, [this] { Woken(); });
    connect(&beat_, &QTimer::timeout, &context, [this] { Beat(); });
  }

 private:
  void Woken() {
    const auto sinceLook = Clock::now() - lastLook_;
    if (caughtUp_ && sinceLook < kNoticeBeat) {
      // The last look was moments ago and took everything: more of a stream. Wait for the beat.
      notifier_.setEnabled(false);
      beat_.start(std::chrono::ceil<std::chrono::milliseconds>(kNoticeBeat - sinceLook));
      return;
    }
    Look();
  }

  void Beat() {
    const QPointer<NoticeWatch> alive(this);
    const std::size_t delivered = Look();
    if (!alive) return;
    if (delivered > 0 && caughtUp_) {
      beat_.start(kNoticeBeat);  // still coming: the next look on the beat as well
    } else {
      // Quiet again (the next notice is answered at once), or a flood whose rest is handed over
      // in slices: either way the descriptor wakes the loop.
      notifier_.setEnabled(true);
    }
  }

  std::size_t Look() {
    lastLook_ = Clock::now();
    const QPointer<NoticeWatch> alive(this);  // a handler may close the whole window
    const std::size_t delivered = window_.DeliverPending(kNoticeSlice);
    if (!alive) return 0;
    // A look that used its whole slice left the rest of a flood waiting (and the descriptor
    // readable): that rest goes on at the next turn of the loop, not a beat later.
    caughtUp_ = Clock::now() - lastLook_ < kNoticeSlice;
    return delivered;
  }

  platform::MessageWindow& window_;
  QSocketNotifier notifier_;
  QTimer beat_;
  Clock::time_point lastLook_{};
  bool caughtUp_ = false;
};

}  // namespace

std::unique_ptr<QObject> DeliverNoticesInSlices(platform::MessageWindow& window, QObject& context) {
  if (window.WakeHandle() < 0) {
    window.DeliverInSlices(kNoticeSlice, [&context](std::function<void()> work) {
      QMetaObject::invokeMethod(&context, std::move(work), Qt::QueuedConnection);
    });
    return nullptr;
  }
  return std::make_unique<NoticeWatch>(window, context);
}

}  // namespace ui
