// Notices reach the window in slices: a flood that takes the main thread a second to handle
// still lets timers run and queued calls through while it is handed over, and every notice
// arrives, in order. Without slices (or with one system message per notice, which the system's
// loop hands out before everything else) the timer would first run once the flood was over.
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/message_window.h"
#include "ui/window/notice_delivery.h"

namespace {

constexpr std::uint32_t kNotice = 0x0400 + 1;  // a message number of the program's own range

// What a notice costs the window, roughly: enough that the flood lasts about a second.
void Work(std::chrono::microseconds cost) {
  const auto end = std::chrono::steady_clock::now() + cost;
  while (std::chrono::steady_clock::now() < end) {
  }
}

// A notification window whose notices reach `handle` (their wParam) through the watch tested.
struct WatchedWindow {
  explicit WatchedWindow(std::function<void(std::uintptr_t)> handle,
                         std::function<void()> afterLook = {})
      : window(platform::MessageWindow::Create(
            [handle = std::move(handle)](const platform::Message& message) -> std::intptr_t {
              handle(message.wParam);
              return 0;
            },
            [](const platform::Message&) {})),
        watcher(window ? ui::DeliverNoticesInSlices(*window, context, std::move(afterLook))
                       : nullptr) {}

  std::unique_ptr<platform::MessageWindow> window;
  QObject context;
  std::unique_ptr<QObject> watcher;  // goes before the window
};

}  // namespace

class NoticeDeliveryTest : public QObject {
  Q_OBJECT

 private slots:
  void aFloodLetsTimersAndQueuedCallsThrough() {
    constexpr std::uintptr_t kFlood = 50000;
    std::vector<std::uintptr_t> delivered;
    delivered.reserve(kFlood);
    WatchedWindow watched([&delivered](std::uintptr_t notice) {
      delivered.push_back(notice);
      Work(std::chrono::microseconds(20));
    });
    QVERIFY(watched.window != nullptr);
    QObject& context = watched.context;

    // The whole flood waits before the loop runs, as after a device's burst.
    std::thread poster([target = watched.window->target()] {
      for (std::uintptr_t i = 0; i < kFlood; ++i)
        if (!target.Post(kNotice, i, 0)) return;
    });
    poster.join();

    // Each look that finds the flood part-way through ran between two slices.
    int timerLooksMidway = 0;
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, [&] {
      if (!delivered.empty() && delivered.size() < kFlood) ++timerLooksMidway;
    });
    timer.start();
    int queuedLooksMidway = 0;
    std::function<void()> look = [&] {
      if (delivered.size() >= kFlood) return;
      if (!delivered.empty()) ++queuedLooksMidway;
      QMetaObject::invokeMethod(&context, look, Qt::QueuedConnection);
    };
    look();

    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), std::size_t(kFlood), 120000);
    timer.stop();
    QVERIFY2(timerLooksMidway >= 3, qPrintable(QString::number(timerLooksMidway)));
    QVERIFY2(queuedLooksMidway >= 3, qPrintable(QString::number(queuedLooksMidway)));
    for (std::uintptr_t i = 0; i < kFlood; ++i)
      QCOMPARE(delivered[i], i);
  }

  // A device that hands over a few bytes every couple of milliseconds: every notice arrives, in
  // order, and nothing waits for good when the stream stops, not even a last notice that comes
  // just after a look; on Linux the window looks on a beat instead of once per run, and after
  // each look that handed notices over, what shows them is told so.
  void aStreamOfSmallRunsIsTakenOnABeatAndWhole() {
    constexpr int kRuns = 150;
    constexpr std::uintptr_t kPerRun = 10;
    using Clock = std::chrono::steady_clock;
    std::vector<std::uintptr_t> delivered;
    std::vector<Clock::time_point> times;
    std::vector<std::size_t> deliveredAtLookEnds;
    WatchedWindow watched(
        [&](std::uintptr_t notice) {
          delivered.push_back(notice);
          times.push_back(Clock::now());
        },
        [&] { deliveredAtLookEnds.push_back(delivered.size()); });
    QVERIFY(watched.window != nullptr);

    std::thread poster([target = watched.window->target()] {
      std::uintptr_t next = 0;
      for (int run = 0; run < kRuns; ++run) {
        for (std::uintptr_t i = 0; i < kPerRun; ++i)
          if (!target.Post(kNotice, next++, 0)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      // One more after the stream has stopped, and one after a quiet spell.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      target.Post(kNotice, next++, 0);
      std::this_thread::sleep_for(ui::kNoticeBeat * 4);
      target.Post(kNotice, next++, 0);
    });
    const std::size_t total = kRuns * kPerRun + 2;
    // A loop of its own: QTRY's waits sleep between their turns and would gather runs anyway.
    QEventLoop loop;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] {
      if (delivered.size() >= total) loop.quit();
    });
    look.start(200);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    poster.join();
    QCOMPARE(delivered.size(), total);
    for (std::uintptr_t i = 0; i < total; ++i)
      QCOMPARE(delivered[i], i);

    // Where the loop watches a descriptor (Linux), it looks on a beat while the runs come; the
    // system's loop on Windows hands over each wake-up. Looks are told apart by the gaps between
    // them; a look hands over its notices at once.
    if (watched.window->WakeHandle() < 0) return;
    int looks = 1;
    for (std::size_t i = 1; i < times.size(); ++i)
      if (times[i] - times[i - 1] > std::chrono::milliseconds(1)) ++looks;
    QVERIFY2(looks < kRuns / 2, qPrintable(QString::number(looks)));
    // Told once per look, after its notices, never for a look that found none: the counts
    // grow at every call, and the last call comes after the last notice.
    QVERIFY(deliveredAtLookEnds.size() >= 2);
    for (std::size_t i = 1; i < deliveredAtLookEnds.size(); ++i)
      QVERIFY(deliveredAtLookEnds[i] > deliveredAtLookEnds[i - 1]);
    QCOMPARE(deliveredAtLookEnds.back(), total);
  }

  // A worker that has outrun the window waits for room; where the window looks on a beat
  // (Linux), that wait must not last until the next beat, or a flood would pass a queue's worth
  // of notices per beat. Each round: a small run to start the beat, then a flood beyond the
  // room, then the worker's wait.
  void aWorkerWaitingForRoomIsAnsweredBeforeTheBeat() {
    using Clock = std::chrono::steady_clock;
    std::size_t delivered = 0;
    WatchedWindow watched([&](std::uintptr_t) { ++delivered; });
    QVERIFY(watched.window != nullptr);
    if (watched.window->WakeHandle() < 0) QSKIP("the system's loop hands over every wake-up");
    constexpr int kRounds = 9;
    constexpr std::size_t kRoom = 2000;
    std::atomic<bool> waitsDone{false};
    std::vector<Clock::duration> waits;
    std::thread worker([&, target = watched.window->target()] {
      std::vector<platform::Message> flood(kRoom + 10, platform::Message{kNotice, 0, 0});
      for (int round = 0; round < kRounds; ++round) {
        if (!target.Post(kNotice, 0, 0)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // looked at, beat started
        if (!target.Post(kNotice, 0, 0)) return;                    // held for the beat
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (target.PostUnwoken(flood) != flood.size()) return;
        target.WakeOwner();
        const auto start = Clock::now();
        if (!target.WaitForRoom(kRoom, 10000)) return;
        waits.push_back(Clock::now() - start);
        std::this_thread::sleep_for(ui::kNoticeBeat * 3);  // quiet again
      }
      waitsDone = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(waitsDone.load(), 30000);
    worker.join();
    QCOMPARE(waits.size(), std::size_t(kRounds));
    std::sort(waits.begin(), waits.end());
    const auto median = waits[kRounds / 2];
    QVERIFY2(median < ui::kNoticeBeat / 2,
             qPrintable(QString::number(
                 std::chrono::duration_cast<std::chrono::microseconds>(median).count())));
    QTRY_COMPARE(delivered, std::size_t(kRounds) * (kRoom + 12));
  }
};

QTEST_MAIN(NoticeDeliveryTest)
#include "notice_delivery_test.moc"
