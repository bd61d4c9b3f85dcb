// The receive worker: waits on an open port for bytes and line events and posts each to the
// component's notification window. It never calls the component; the component frees it after
// it has ended.
//
// The modem lines (CTS, DSR, RI, DCD) are looked at every kModemLinesLook, as the worker wakes for
// anything or when its wait runs out for it, and every change is posted as COMM_MODEM_LINES. That
// keeps them apart from the line events the component's own notices report (the watched event
// mask stays as it is), costs one look per period rather than anything per byte, and needs no
// driver support for modem-line events, which a USB adapter often lacks.
//
// Threads: the public fields (here and in TCommWorker) are written by the owner before Resume()
// and only read afterwards by the worker. Everything the body makes (buffer, records, events:
// RunState) lives on its own stack and is released only after every operation that can write
// into it has ended and been collected.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "serial/comm_types.h"
#include "serial/comm_worker.h"

namespace serial {

class TReadThread : public TCommWorker {
 public:
  TReadThread() = default;
  ~TReadThread() override;

  Word ReadBufferSize = 2048;
  Word ReadLength = 1;
  // When each read completed, for the chunk's block (received_block.h); the system's clock when
  // empty. Set before Resume like the fields above, called on the worker only.
  std::function<std::int64_t()> Clock;
  // The modem lines as the owner read them at open; nothing: not watched (the device has none).
  std::optional<Cardinal> ModemLines;

  // How often the modem lines are looked at while the port is open.
  static constexpr std::chrono::milliseconds kModemLinesLook{100};

 protected:
  void Execute() override;

 private:
  struct RunState;  // the buffer, records, events and counts of one run

  bool SetUp(RunState& run);
  void ServeUntilStop(RunState& run);
  bool ArmStatusWait(RunState& run);
  bool ReadUntilPending(RunState& run);
  bool FinishRead(RunState& run);
  bool DecodeLineEvents(RunState& run, bool collect);
  bool DeliverBytes(const char* buffer, std::uint32_t count);
  // Delivers each `length` bytes of `total` as a chunk of its own, as if read alone.
  bool DeliverReads(const char* buffer, std::uint32_t total, std::uint32_t length);
  bool Post(std::uint32_t message, std::intptr_t lParam);
  void StopWatchingLineEvents(RunState& run);
  void CollectPending(RunState& run);
  // Posts the gathered data notices as one run; false (and a hang-up asked for) when they could
  // not all be posted.
  bool FlushPosts();
  // Asks for the hang-up after the data notices gathered so far: the bytes came first.
  void Hangup(const std::optional<platform::Outcome>& reason);
  // Posts what is gathered and wakes the owner if anything was posted since it was last woken;
  // false when the gathered notices could not be posted.
  bool WakeOwner();
  // Looks at the modem lines when their time has come; false when a notice could not be posted.
  bool WatchModemLines();
  std::uint32_t WaitTimeout(std::uint32_t timeout) const;
  std::int64_t ReadClock() const;

  // Data notices gathered and not yet posted, and posted since the owner was last woken (this
  // thread's alone).
  std::vector<platform::Message> Batch;
  std::uint32_t UnwokenPosts = 0;
  // The modem-line watch (this thread's alone): the lines last seen, and when to look next.
  bool WatchingModemLines = false;
  Cardinal LastModemLines = 0;
  std::chrono::steady_clock::time_point NextModemLook;
};

}  // namespace serial
