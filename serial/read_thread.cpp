// The receive worker's body. It keeps one read and one line-event wait outstanding and sleeps on
// both together with the stop request (slot 0 stop, 1 line events, 2 data: the lowest wins).
//
// Threads: runs on the worker thread only. The owner's fields are read-only here; RunState, the
// batch of data notices not yet posted and the time of the last clock reading are this thread's
// alone. The device is shared with the send worker and the owner, which the
// platform layer allows (serial_device.h).
#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "platform/wait.h"
#include "serial/block_pool.h"
#include "serial/read_thread.h"

#include "serial/received_block.h"

namespace serial {
namespace {

// A read that completes at once with nothing (ReadIntervalTimeout 0xFFFFFFFF asks for that) is
// issued again only after this pause, so that such settings poll instead of spinning.
constexpr std::uint32_t kEmptyReadPauseMs = 10;

// Data notices gather here and are posted as one run (one lock of the owner's queue), without
// waking the owner, which is woken once before this thread waits, or after this many: one
// wake-up per batch, not one thread switch per byte. Any other notice, and a hang-up, posts the
// gathered ones first, so the order holds. Each batch costs three locks of the owner's queue and,
// when the owner has caught up, an eventfd write that wakes it on the other core, so a batch is
// made large enough that this cost stays small beside the reads of a flood of one-byte chunks,
// and small enough to be a few hundred microseconds of such a flood; a worker that is about to
// wait posts what it has at once.
constexpr std::size_t kPostsPerWake = 4096;
// When the owner falls this far behind, this thread waits for it before it reads on: the bytes
// wait in the device instead of as notices in memory. The bound is generous (some MB of notices,
// seconds of a fast line) because a real UART without flow control loses what the driver cannot
// hold: holding back is only for an owner that has stopped keeping up, not for a short stall.
constexpr std::size_t kMaxBacklog = 256 * 1024;
constexpr std::uint32_t kBacklogCheckMs = 10;

}  // namespace

struct TReadThread::RunState {
  RunState(std::unique_ptr<char[]> buf, std::uint32_t size, std::uint32_t length,
           platform::Event read, platform::Event status)
      : buffer(std::move(buf)),
        bufferSize(size),
        readLength(length),
        readEvent(std::move(read)),
        statusEvent(std::move(status)) {}

  std::unique_ptr<char[]> buffer;
  std::uint32_t bufferSize;
  std::uint32_t readLength;
  platform::Event readEvent;
  platform::Event statusEvent;
  platform::AsyncRecord readRecord{readEvent};
  platform::AsyncRecord statusRecord{statusEvent};
  std::uint32_t eventMask = 0;
  std::uint32_t bytesRead = 0;
  bool readPending = false;    // a read was started and not collected
  bool statusPending = false;  // a line-event wait was started and not collected
  bool watchLineEvents = true;
};

TReadThread::~TReadThread() {
  Join();
}

void TReadThread::Execute() {
  const std::size_t bufferSize = std::max<std::size_t>(ReadBufferSize, 1);
  // Never ask for more than the buffer holds, whatever the owner handed over.
  const std::uint32_t readLength = static_cast<std::uint32_t>(
      ReadLength == 0 ? bufferSize : std::min<std::size_t>(ReadLength, bufferSize));
  std::unique_ptr<char[]> buffer;
  try {
    buffer = std::make_unique<char[]>(bufferSize);
  } catch (const std::bad_alloc&) {
    return;  // nothing made yet, nothing to undo, nothing to tell
  }

  std::optional<RunState> run;
  platform::Outcome eventFailure;
  std::optional<platform::Event> readEvent = platform::Event::Create(true, &eventFailure);
  std::optional<platform::Event> statusEvent =
      readEvent ? platform::Event::Create(true, &eventFailure) : std::nullopt;
  if (readEvent && statusEvent) {
    run.emplace(std::move(buffer), static_cast<std::uint32_t>(bufferSize), readLength,
                std::move(*readEvent), std::move(*statusEvent));
    try {
      if (SetUp(*run)) ServeUntilStop(*run);
    } catch (...) {
      // Out of memory in a post or a wait: end as on any failure, and still collect what is
      // pending below before the buffer and records go.
      Hangup(platform::Outcome::OutOfMemory());
    }
  } else {
    Hangup(eventFailure);
  }

  WakeOwner();
  CommHandle->Purge(platform::kPurgeRxAbort | platform::kPurgeRxClear);
  if (run) CollectPending(*run);
}

bool TReadThread::FlushPosts() {
  if (Batch.empty()) return true;
  std::size_t posted = 0;
  try {
    posted = NotifyWindow.PostUnwoken(std::span<const platform::Message>(Batch));
  } catch (const std::bad_alloc&) {
    posted = 0;  // all or none on Linux; Windows' posts do not throw
  }
  // What could not be posted is still ours.
  for (std::size_t i = posted; i < Batch.size(); ++i)
    serial::FreeBlock(reinterpret_cast<char*>(Batch[i].lParam));
  const bool all = posted == Batch.size();
  UnwokenPosts += static_cast<std::uint32_t>(posted);
  Batch.clear();
  if (!all) RequestHangup(platform::Outcome::OutOfMemory());
  return all;
}

void TReadThread::Hangup(const std::optional<platform::Outcome>& reason) {
  if (FlushPosts()) RequestHangup(reason);  // else the hang-up was asked for already
}

bool TReadThread::WakeOwner() {
  const bool flushed = FlushPosts();
  if (UnwokenPosts == 0) return flushed;
  UnwokenPosts = 0;
  NotifyWindow.WakeOwner();
  return flushed;
}

bool TReadThread::WatchModemLines() {
  if (!WatchingModemLines) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now < NextModemLook) return true;
  NextModemLook = now + kModemLinesLook;
  std::uint32_t lines = 0;
  const platform::Outcome looked = CommHandle->GetModemLines(lines);
  if (!FlushPosts()) return false;
  if (looked.ok()) {
    if (lines == LastModemLines) return true;
    LastModemLines = lines;
    return Post(COMM_MODEM_LINES, static_cast<std::intptr_t>(lines));
  }
  // Lines that can no longer be read are said to be so once, and not looked at again: a device
  // that went away fails its read as well, and that read tells the hang-up.
  WatchingModemLines = false;
  if (NotifyWindow.Post(COMM_MODEM_LINES, static_cast<std::uintptr_t>(looked.status) + 1,
                        looked.systemCode))
    return true;
  Hangup(platform::Outcome::OutOfMemory());
  return false;
}

std::uint32_t TReadThread::WaitTimeout(std::uint32_t timeout) const {
  if (!WatchingModemLines) return timeout;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(NextModemLook -
                                                                 std::chrono::steady_clock::now());
  const auto untilLook = static_cast<std::uint32_t>(std::max<std::int64_t>(left.count(), 0));
  return std::min(timeout, untilLook);
}

bool TReadThread::SetUp(RunState& run) {
  Batch.reserve(kPostsPerWake);  // never grows: it is posted when it holds this many
  if (ModemLines) {
    WatchingModemLines = true;
    LastModemLines = *ModemLines;
    NextModemLook = std::chrono::steady_clock::now() + kModemLinesLook;
  }
  const platform::Outcome masked = CommHandle->SetEventMask(kWatchedLineEvents);
  if (masked.status == platform::Status::NotSupported) {
    StopWatchingLineEvents(run);
  } else if (!masked.ok()) {
    Hangup(masked);
    return false;
  }
  return ArmStatusWait(run) && ReadUntilPending(run);
}

void TReadThread::ServeUntilStop(RunState& run) {
  for (;;) {
    platform::Event* const waitList[] = {CloseEvent, &run.statusEvent, &run.readEvent};
    // Without a pending read (the last one came back empty at once) only stop and line events
    // are waited for, and the read is issued again after a pause.
    const std::size_t slots = run.readPending ? 3 : 2;
    if (!WakeOwner()) return;
    const platform::WaitResult woke = platform::WaitForAny(
        std::span(waitList, slots),
        WaitTimeout(run.readPending ? platform::kWaitForever : kEmptyReadPauseMs));
    if (!WatchModemLines()) return;
    if (woke.kind == platform::WaitResult::Kind::TimedOut) {
      // The pause after an empty read ended, or it was only time to look at the modem lines.
      if (!run.readPending && !ReadUntilPending(run)) return;
      continue;
    }
    if (woke.kind != platform::WaitResult::Kind::Signalled) {
      Hangup(woke.failure);
      return;
    }
    switch (woke.slot) {
      case 0:
        return;
      case 1:
        if (!DecodeLineEvents(run, true) || !ArmStatusWait(run)) return;
        break;
      case 2:
        if (!FinishRead(run) || !ReadUntilPending(run)) return;
        break;
      default:
        Hangup(std::nullopt);  // a slot that was not waited for: no reason to give
        return;
    }
  }
}

bool TReadThread::ArmStatusWait(RunState& run) {
  while (!CloseSignalled()) {
    if (!run.watchLineEvents) return true;
    const platform::Outcome waited = CommHandle->WaitLineEvent(run.eventMask, run.statusRecord);
    switch (waited.status) {
      case platform::Status::Ok:
        if (!DecodeLineEvents(run, false)) return false;
        continue;
      case platform::Status::Pending:
        run.statusPending = true;
        return true;
      case platform::Status::NotSupported:
        StopWatchingLineEvents(run);
        return true;
      case platform::Status::InvalidHandle:
        return false;
      default:
        Hangup(waited);
        return false;
    }
  }
  return false;
}

bool TReadThread::ReadUntilPending(RunState& run) {
  while (!CloseSignalled()) {
    // The whole reads that would complete at once come in one call; each is still a chunk of
    // its own, as if read alone. The read after them goes pending, or finds what came since.
    const std::uint32_t queued =
        CommHandle->ReadQueued(run.buffer.get(), run.readLength, run.bufferSize);
    if (queued != 0 && !DeliverReads(run.buffer.get(), queued, run.readLength)) return false;
    run.bytesRead = 0;
    const platform::Outcome read =
        CommHandle->Read(run.buffer.get(), run.readLength, run.bytesRead, run.readRecord);
    switch (read.status) {
      case platform::Status::Ok:
        if (run.bytesRead == 0) return true;  // nothing pending: the loop pauses, then reads
        if (!DeliverBytes(run.buffer.get(), std::min(run.bytesRead, run.readLength))) return false;
        continue;
      case platform::Status::Pending:
        run.readPending = true;
        return true;
      case platform::Status::InvalidHandle:
        return false;
      default:
        Hangup(read);
        return false;
    }
  }
  return false;
}

bool TReadThread::FinishRead(RunState& run) {
  run.bytesRead = 0;
  const platform::Outcome result = CommHandle->GetResult(run.readRecord, run.bytesRead, false);
  if (result.status != platform::Status::Incomplete) run.readPending = false;
  if (result.ok()) return DeliverBytes(run.buffer.get(), std::min(run.bytesRead, run.readLength));
  if (!EndsQuietly(result)) Hangup(result);
  return false;
}

bool TReadThread::DecodeLineEvents(RunState& run, bool collect) {
  if (collect) {
    std::uint32_t unused = 0;
    const platform::Outcome result = CommHandle->GetResult(run.statusRecord, unused, false);
    if (result.status != platform::Status::Incomplete) run.statusPending = false;
    if (!result.ok()) {
      if (!EndsQuietly(result)) Hangup(result);
      return false;
    }
  }

  const std::uint32_t mask = run.eventMask;
  bool posted = false;
  if (mask & platform::kEventErr) {
    std::uint32_t errors = 0;
    const platform::Outcome cleared = CommHandle->ClearErrors(errors);
    if (!cleared.ok()) {
      if (cleared.status != platform::Status::InvalidHandle) Hangup(cleared);
      return false;
    }
    if (!Post(COMM_RECEIVE_ERROR, static_cast<std::intptr_t>(errors))) return false;
    posted = true;
  }

  Cardinal bits = 0;
  if (mask & platform::kEventRlsd) bits |= MODEM_CARRIER_BIT;
  if (mask & platform::kEventRing) bits |= MODEM_RING_BIT;
  if (bits != 0) {
    if (!Post(COMM_MODEM_STATE, static_cast<std::intptr_t>(bits))) return false;
    posted = true;
  }

  // A mask with none of the watched events is how the driver says the port is gone.
  if ((mask & kWatchedLineEvents) == 0) {
    Hangup(platform::Outcome::DeviceGone());
    return false;
  }
  return posted;
}

std::int64_t TReadThread::ReadClock() const {
  return Clock ? Clock() : WallClockMilliseconds();
}

bool TReadThread::DeliverBytes(const char* buffer, std::uint32_t count) {
  if (count == 0) return true;  // an empty completion (read time-outs): simply read on
  return DeliverReads(buffer, count, count);
}

bool TReadThread::DeliverReads(const char* buffer, std::uint32_t total, std::uint32_t length) {
  // Blocks come from the pool a run at a time: one call for them, not one per byte.
  constexpr std::size_t kBlocksAtOnce = 64;
  std::array<char*, kBlocksAtOnce> blocks;
  const std::size_t size = ReceivedBlockSize(length);
  // The reads handed over together completed together: the time is taken once for them, as
  // they complete, before they wait in any queue (and again after a wait for room).
  std::int64_t readTime = ReadClock();
  std::uint32_t at = 0;
  while (total - at >= length) {
    // The batch is never full here: it is posted below as it fills.
    const std::size_t reads =
        std::min({kBlocksAtOnce, std::size_t{(total - at) / length}, kPostsPerWake - Batch.size()});
    const std::size_t made = serial::AllocateRawBlocks(size, blocks.data(), reads);
    for (std::size_t i = 0; i < made; ++i, at += length) {
      FillReceivedBlock(blocks[i], buffer + at, length, readTime);
      // Reserved at SetUp and posted below before it is full: pushing cannot throw.
      Batch.push_back({COMM_DATA_RECEIVED, length, reinterpret_cast<std::intptr_t>(blocks[i])});
    }
    if (made < reads) {
      Hangup(platform::Outcome::OutOfMemory());
      return false;
    }
    if (Batch.size() >= kPostsPerWake) {
      // A flood of bytes that never lets this thread wait still lets the lamps follow the lines.
      if (!FlushPosts() || !WatchModemLines() || !WakeOwner()) return false;
      while (!NotifyWindow.WaitForRoom(kMaxBacklog, kBacklogCheckMs))
        if (CloseSignalled()) break;
      readTime = ReadClock();
    }
  }
  return true;
}

bool TReadThread::Post(std::uint32_t message, std::intptr_t lParam) {
  if (!FlushPosts()) return false;
  if (NotifyWindow.Post(message, 0, lParam)) return true;
  Hangup(platform::Outcome::OutOfMemory());
  return false;
}

void TReadThread::StopWatchingLineEvents(RunState& run) {
  // The device cannot report line events: data still flows, and the status slot waits on an
  // event that nothing sets any more.
  run.watchLineEvents = false;
  run.statusEvent.Reset();
}

void TReadThread::CollectPending(RunState& run) {
  // The buffer, records and events die with run: nothing may still be writing into them.
  if (run.readPending) {
    CollectCancelled(run.readRecord);
    run.readPending = false;
  }
  if (run.statusPending) {
    CollectCancelled(run.statusRecord);
    run.statusPending = false;
  }
}

}  // namespace serial
