// The network device's reads, writes and line-event waits, and the moves of bytes between the
// input queue, the output, the pending operations and the connection.
//
// Threads: the public calls take the device's lock (see network_device.h); the helpers are
// called with it held. GetResult waits for the record's event without the lock.
#include <algorithm>
#include <cstring>

#include "platform/network_device.h"
#include "platform/wait.h"

namespace platform {

void NetworkDevice::OnPortData(std::span<const std::uint8_t> bytes) {
  // The service thread receives no more than the queue has room for, and Telnet only shortens
  // what it received; a queue that still overflows says so as a driver's would.
  while (!bytes.empty()) {
    const std::span<std::byte> room = queue_.FreeSpace();
    if (room.empty()) {
      errors_ |= kErrorRxOver;
      events_ |= kEventErr;
      return;
    }
    const std::size_t count = std::min(room.size(), bytes.size());
    std::memcpy(room.data(), bytes.data(), count);
    queue_.Commit(count);
    bytes = bytes.subspan(count);
  }
}

std::uint32_t NetworkDevice::TakeFromQueue(void* destination, std::size_t most) {
  const bool wasFull = queue_.full();
  const std::size_t took = queue_.Take(destination, most);
  if (wasFull && took > 0) WakeForRoom();
  return static_cast<std::uint32_t>(took);
}

void NetworkDevice::GatherRead(Clock::time_point now) {
  const std::uint32_t took =
      TakeFromQueue(read_.buffer + read_.gathered, read_.count - read_.gathered);
  if (took == 0) return;
  read_.gathered += took;
  read_.lastGathered = now;
}

void NetworkDevice::FeedWrite() {
  while (write_.Remaining() > 0 && output_.size() < kOutputRoom) {
    const std::size_t piece =
        std::min<std::size_t>(write_.count - write_.taken, kOutputRoom - output_.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(write_.data + write_.taken);
    if (session_) {
      scratch_.clear();
      AppendTelnetData({bytes, piece}, scratch_);
      output_.AppendData(scratch_);
    } else {
      output_.AppendData({bytes, piece});
    }
    write_.taken += static_cast<std::uint32_t>(piece);
  }
}

void NetworkDevice::Pump() {
  while (!failure_) {
    FeedWrite();
    const std::span<const std::uint8_t> next = output_.Next(DataHeld());
    if (next.empty()) break;
    const NetworkLink::Transfer sent = link_->Send(next);
    if (!sent.failure.ok()) return Fail(sent.failure);
    if (sent.bytes == 0) break;  // no room for now: the service thread waits for it
    output_.Sent(sent.bytes);
  }
  if (write_.running() && write_.Remaining() == 0) write_.End(Outcome::Success());
  WakeForOutput();
}

void NetworkDevice::EndLineWaitOnEvents() {
  if (!lineWait_.running()) return;
  const std::uint32_t events = events_ & eventMask_;
  if (events == 0) return;
  events_ &= ~eventMask_;
  *lineWait_.eventMask = events;
  lineWait_.Finish(Outcome::Success(), 0);
}

Outcome NetworkDevice::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead,
                            AsyncRecord& record) {
  bytesRead = 0;
  Lock lock(mutex_);
  if (read_.running()) return Outcome::Of(Status::Failed);  // one read at a time
  if (queue_.size() >= count) {
    bytesRead = TakeFromQueue(buffer, count);
    return read_.EndAtOnce(record, Outcome::Success(), bytesRead);
  }
  const Clock::time_point now = Clock::now();
  read_.buffer = static_cast<std::byte*>(buffer);
  read_.count = count;
  read_.gathered = 0;
  read_.lastGathered = now;
  GatherRead(now);
  read_.lastGathered = now;  // bytes that were waiting count as there from the start
  if (failure_) {
    // Bytes that came before the end first; then the end, to every read.
    if (read_.gathered == 0) return read_.EndAtOnce(record, *failure_, 0);
    bytesRead = read_.gathered;
    return read_.EndAtOnce(record, Outcome::Success(), bytesRead);
  }
  read_.timing = ReadTiming(timeouts_, count, now);
  const ReadStep step = read_.timing.Next(read_.gathered, read_.lastGathered, now);
  if (step.complete) {
    bytesRead = read_.gathered;
    return read_.EndAtOnce(record, Outcome::Success(), bytesRead);
  }
  read_.wakeAt = step.wakeAt;
  read_.Begin(record);
  WakeForDeadline(read_.wakeAt);
  return Outcome::Of(Status::Pending);
}

std::uint32_t NetworkDevice::ReadQueued(void* buffer, std::uint32_t count, std::uint32_t most) {
  Lock lock(mutex_);
  if (read_.running() || count == 0) return 0;
  const std::size_t whole = std::min<std::size_t>(queue_.size(), most) / count * count;
  return whole == 0 ? 0 : TakeFromQueue(buffer, whole);
}

Outcome NetworkDevice::Write(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                             AsyncRecord& record) {
  bytesWritten = 0;
  Lock lock(mutex_);
  if (write_.running()) return Outcome::Of(Status::Failed);  // one write at a time
  if (failure_) return write_.EndAtOnce(record, *failure_, 0);
  write_.data = static_cast<const std::byte*>(data);
  write_.count = count;
  write_.taken = 0;
  Pump();
  if (failure_ || write_.Remaining() == 0) {
    const std::uint32_t taken = write_.taken;
    write_.count = taken;
    if (failure_) return write_.EndAtOnce(record, *failure_, taken);
    bytesWritten = taken;
    return write_.EndAtOnce(record, Outcome::Success(), taken);
  }
  write_.timing = WriteTiming(timeouts_, count, Clock::now());
  write_.Begin(record);
  WakeForDeadline(write_.timing.deadline());
  return Outcome::Of(Status::Pending);
}

Outcome NetworkDevice::WaitLineEvent(std::uint32_t& eventMask, AsyncRecord& record) {
  eventMask = 0;
  Lock lock(mutex_);
  if (lineWait_.running() || eventMask_ == 0) return Outcome::Of(Status::Failed);
  if (failure_) return lineWait_.EndAtOnce(record, *failure_, 0);
  if (const std::uint32_t events = events_ & eventMask_; events != 0) {
    events_ &= ~eventMask_;
    eventMask = events;
    return lineWait_.EndAtOnce(record, Outcome::Success(), 0);
  }
  lineWait_.eventMask = &eventMask;
  lineWait_.Begin(record);
  return Outcome::Of(Status::Pending);
}

Outcome NetworkDevice::GetResult(AsyncRecord& record, std::uint32_t& bytes, bool wait) {
  bytes = 0;
  Lock lock(mutex_);
  const NetworkRecord& state = NetworkRecordOf(record);
  if (state.device != this) return Outcome::Of(Status::Failed);  // no operation of ours used it
  if (state.pending) {
    if (!wait) return Outcome::Of(Status::Incomplete);
    lock.unlock();
    Event* const events[] = {&record.event()};
    const WaitResult result = WaitForAny(events);
    if (result.kind == WaitResult::Kind::Failed) return result.failure;
    lock.lock();
    // The event was set by somebody else while the operation still runs.
    if (state.pending) return Outcome::Of(Status::Incomplete);
  }
  bytes = state.bytes;
  return Outcome::Of(state.status, state.systemCode);
}

Outcome NetworkDevice::Cancel(AsyncRecord& record) {
  Lock lock(mutex_);
  if (read_.Carries(record)) read_.Finish(Outcome::Of(Status::Aborted), read_.gathered);
  if (write_.Carries(record)) write_.End(Outcome::Of(Status::Aborted));
  if (lineWait_.Carries(record)) lineWait_.Finish(Outcome::Of(Status::Aborted), 0);
  return Outcome::Success();
}

}  // namespace platform
