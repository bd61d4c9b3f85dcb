// Connects a notification window (Comm1's) to Qt's event loop on the calling thread, its owner.
// A flood of notices is handed over in slices of half a frame, so that the window still draws,
// runs its timers and answers keys and clicks in between; the rest wait in order for the next
// turn. Linux: a QSocketNotifier on the wake-up descriptor. Windows: the system's loop hands
// over the wake-ups, and a slice's rest comes back as a queued call of `context`, which Qt runs
// after the input and painting that wait (a wake-up posted again would come before them).
#pragma once

#include <QObject>
#include <chrono>
#include <memory>

#include "platform/message_window.h"

namespace ui {

inline constexpr std::chrono::milliseconds kNoticeSlice(8);

// What watches the window (null where the system's loop does); it must go before the window,
// and `context` must outlive the window's deliveries.
std::unique_ptr<QObject> DeliverNoticesInSlices(platform::MessageWindow& window, QObject& context);

}  // namespace ui
