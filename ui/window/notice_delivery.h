// Connects a notification window (Comm1's) to Qt's event loop on the calling thread, its owner.
// A flood of notices is handed over in slices of half a frame, so that the window still draws,
// runs its timers and answers keys and clicks in between; the rest wait in order for the next
// turn. Linux: a QSocketNotifier on the wake-up descriptor. Windows: the system's loop hands
// over the wake-ups, and a slice's rest comes back as a queued call of `context`, which Qt runs
// after the input and painting that wait (a wake-up posted again would come before them).
//
// Linux, while notices keep coming in small runs (a device that hands over its bytes every few
// milliseconds): the owner looks for them once per kNoticeBeat instead of waking for every run.
// A wake-up costs the main thread more than a run of a few hundred notices, and the area draws
// only a frame at a time anyway (the beat is the receive area's frame while data flows). The
// first notice after a quiet beat is delivered at once.
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/message_window.h"

namespace ui {

inline constexpr std::chrono::milliseconds kNoticeSlice(8);
inline constexpr std::chrono::milliseconds kNoticeBeat(40);

// What watches the window (null where the system's loop does); it must go before the window,
// and `context` must outlive the window's deliveries. Where the watch looks itself (Linux),
// `afterLook` runs after each look that handed notices over: what shows them can go out in the
// same wake-up of the loop.
std::unique_ptr<QObject> DeliverNoticesInSlices(platform::MessageWindow& window, QObject& context,
                                                std::function<void()> afterLook = {});

}  // namespace ui
