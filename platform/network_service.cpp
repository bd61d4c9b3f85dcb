// The network device's service thread: it waits on the connection (readable while the input
// queue has room, writable while something waits to go out) until the next deadline of a pending
// operation or a wake-up, receives into the queue through the protocol, sends, and ends the
// pending operations whose time has come. When the connection ends it fails what is pending and
// ends; later operations meet the failure.
//
// Threads: Serve runs on the service thread. Everything else here is called with the device's
// lock held, by whichever thread holds it (see network_device.h).
#include <algorithm>

#include "platform/network_device.h"

namespace platform {

void NetworkDevice::Serve() {
  std::vector<std::uint8_t> buffer(kLargestReceive);
  Lock lock(mutex_);
  while (!stopping_ && !failure_) {
    const std::size_t room = std::min(buffer.size(), queue_.capacity() - queue_.size());
    serviceWatchesRead_ = room > 0;
    serviceWatchesWrite_ = !output_.Next(DataHeld()).empty();
    serviceDeadline_ = NextDeadline();
    serviceWaiting_ = true;
    const bool read = serviceWatchesRead_, write = serviceWatchesWrite_;
    const Clock::time_point deadline = serviceDeadline_;
    lock.unlock();

    // Only this thread adds to the queue, so the room can only have grown meanwhile.
    const NetworkLink::Readiness ready = link_->Wait(read, write, deadline);
    NetworkLink::Transfer received;
    if (ready.failure.ok() && ready.readable) received = link_->Receive({buffer.data(), room});

    lock.lock();
    serviceWaiting_ = false;
    if (stopping_) break;
    const Clock::time_point now = Clock::now();
    if (!ready.failure.ok()) {
      Fail(ready.failure);
      break;
    }
    if (received.bytes > 0) Arrived({buffer.data(), received.bytes}, now);
    if (!received.failure.ok()) {
      Fail(received.failure);
      break;
    }
    if (ready.writable) Pump();
    Advance(now);
  }
}

void NetworkDevice::Arrived(std::span<const std::uint8_t> bytes, Clock::time_point now) {
  if (session_) {
    scratch_.clear();
    session_->Receive(bytes, now, *this, scratch_);
    output_.AppendCommand(scratch_);
    if (const std::uint32_t errors = session_->TakeErrors(); errors != 0) errors_ |= errors;
    events_ |= session_->TakeEvents();
    changed_.notify_all();  // an answer, a negotiation: the owner may be waiting for one
  } else {
    OnPortData(bytes);
  }
  if (read_.running()) {
    GatherRead(now);
    if (read_.gathered == read_.count) read_.Finish(Outcome::Success(), read_.gathered);
  }
  EndLineWaitOnEvents();
  Pump();
}

void NetworkDevice::Fail(const Outcome& failure) {
  if (failure_) return;
  failure_ = failure;
  // Bytes that came before the end are delivered first; the next read fails.
  if (read_.running()) {
    GatherRead(Clock::now());
    if (read_.gathered > 0)
      read_.Finish(Outcome::Success(), read_.gathered);
    else
      read_.Finish(failure, 0);
  }
  write_.End(failure);
  lineWait_.Finish(failure, 0);
  changed_.notify_all();
}

void NetworkDevice::Advance(Clock::time_point now) {
  if (read_.running()) {
    const ReadStep step = read_.timing.Next(read_.gathered, read_.lastGathered, now);
    if (step.complete)
      read_.Finish(Outcome::Success(), read_.gathered);
    else
      read_.wakeAt = step.wakeAt;
  }
  // The write time-out ends the write as done, with what the device took (possibly nothing).
  if (write_.running() && write_.timing.Expired(now)) write_.End(Outcome::Success());
}

Clock::time_point NetworkDevice::NextDeadline() const {
  Clock::time_point deadline = Clock::time_point::max();
  if (read_.running()) deadline = std::min(deadline, read_.wakeAt);
  if (write_.running()) deadline = std::min(deadline, write_.timing.deadline());
  return deadline;
}

void NetworkDevice::WakeForDeadline(Clock::time_point deadline) {
  if (serviceWaiting_ && deadline < serviceDeadline_) link_->Wake();
}

void NetworkDevice::WakeForRoom() {
  if (serviceWaiting_ && !serviceWatchesRead_) link_->Wake();
}

void NetworkDevice::WakeForOutput() {
  if (serviceWaiting_ && !serviceWatchesWrite_ && !output_.Next(DataHeld()).empty()) link_->Wake();
}

}  // namespace platform
