// The bookkeeping of a network port's asynchronous operations: each record's result, kept in the
// system room of its AsyncRecord (so that GetResult needs only the record), and the read, write
// and line-event wait that are pending now. An operation ends on whichever thread moves it to its
// end (the device's service thread, a purge, a cancel): the result goes into the record, then
// the record's event is set.
//
// Threads: none of its own; the network device uses all of this under its lock. The record's
// owner reads the result only through the device (under the same lock), after the event.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/async_record.h"
#include "platform/outcome.h"
#include "platform/read_timing.h"

namespace platform {

enum class NetworkOperationKind : std::uint8_t { None, Read, Write, LineEventWait };

// Lives in AsyncRecord::systemRecord(); all zero (a record never used) means no operation.
struct NetworkRecord {
  const void* device;
  NetworkOperationKind kind;
  bool pending;
  Status status;
  int systemCode;
  std::uint32_t bytes;
};

NetworkRecord& NetworkRecordOf(AsyncRecord& record);

class NetworkPending {
 public:
  NetworkPending(const void* device, NetworkOperationKind kind) : device_(device), kind_(kind) {}
  NetworkPending(const NetworkPending&) = delete;
  NetworkPending& operator=(const NetworkPending&) = delete;

  bool running() const { return record_ != nullptr; }
  bool Carries(const AsyncRecord& record) const { return record_ == &record; }

  // An operation that ends without pending: the result goes into the record, and for success
  // the event is left set, as at the end of a pending one.
  Outcome EndAtOnce(AsyncRecord& record, Outcome outcome, std::uint32_t bytes);
  // The operation goes pending: the event is reset.
  void Begin(AsyncRecord& record);
  // The pending operation ends: result stored, event set. Nothing pending: nothing happens.
  void Finish(Outcome outcome, std::uint32_t bytes);

 private:
  const void* device_;
  NetworkOperationKind kind_;
  AsyncRecord* record_ = nullptr;  // while pending
};

// The pending read: the caller's buffer, what it holds so far, and its time-outs.
struct PendingRead : NetworkPending {
  using NetworkPending::NetworkPending;
  std::byte* buffer = nullptr;
  std::uint32_t count = 0;
  std::uint32_t gathered = 0;
  Clock::time_point lastGathered{};
  ReadTiming timing;
  Clock::time_point wakeAt = Clock::time_point::max();
};

// The write under way: the caller's bytes and how many of them the device has taken. Its bytes
// are taken from the start of the call until it ends, pending or not; once it has ended they are
// the caller's again and never touched (End).
struct PendingWrite : NetworkPending {
  using NetworkPending::NetworkPending;
  std::uint32_t Remaining() const { return count - taken; }
  // Ends the pending write, if one is, with what it has taken; its bytes are let go either way.
  void End(Outcome outcome) {
    Finish(outcome, taken);
    count = taken;
  }
  const std::byte* data = nullptr;
  std::uint32_t count = 0;
  std::uint32_t taken = 0;
  WriteTiming timing;
};

// The pending line-event wait: where the events go when it ends.
struct PendingLineWait : NetworkPending {
  using NetworkPending::NetworkPending;
  std::uint32_t* eventMask = nullptr;
};

}  // namespace platform
