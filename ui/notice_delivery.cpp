#include "ui/notice_delivery.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <functional>
#include <utility>

namespace ui {

std::unique_ptr<QObject> DeliverNoticesInSlices(platform::MessageWindow& window, QObject& context) {
  const int wake = window.WakeHandle();
  if (wake < 0) {
    window.DeliverInSlices(kNoticeSlice, [&context](std::function<void()> work) {
      QMetaObject::invokeMethod(&context, std::move(work), Qt::QueuedConnection);
    });
    return nullptr;
  }
  auto notifier = std::make_unique<QSocketNotifier>(wake, QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, &context,
                   [&window] { window.DeliverPending(kNoticeSlice); });
  return notifier;
}

}  // namespace ui
