// The bookkeeping of one kind of asynchronous operation on a device: the result, kept in the
// system room of the operation's record (so that GetResult needs only the record), and the
// pending work attached to the record's event while the operation runs.
//
// Threads: an operation is started, moved along (Progress, through WaitForAny), collected and
// cancelled by one thread, the one that started it; nothing here is touched by another thread.
#pragma once

#include <cstdint>

#include "platform/async_record.h"
#include "platform/outcome.h"
#include "platform/posix/event_impl.h"

namespace platform::posix {

enum class OperationKind : std::uint8_t { None, Read, Write, LineEventWait };

// Lives in AsyncRecord::systemRecord(); all zero (a record never used) means no operation.
struct RecordState {
  const void* device;
  OperationKind kind;
  bool pending;
  Status status;
  int systemCode;
  std::uint32_t bytes;
};

RecordState& StateOf(AsyncRecord& record);

class Operation : public PendingWork {
 public:
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  bool running() const { return record_ != nullptr; }
  bool Carries(const AsyncRecord& record) const { return record_ == &record; }
  // Ends the running operation now as Aborted, with what it has done so far.
  void Abort() { Finish(Outcome::Of(Status::Aborted), Done()); }

 protected:
  Operation(const void* device, OperationKind kind) : device_(device), kind_(kind) {}
  ~Operation() override = default;

  // An operation that ended without pending: the result goes into the record, and for success
  // the event is left signalled, as at the end of a pending one.
  Outcome EndAtOnce(AsyncRecord& record, Outcome outcome, std::uint32_t bytes);
  // The operation goes pending: the event is reset and this work attached to it.
  void Begin(AsyncRecord& record);
  // The pending operation ends: result stored, work detached, event set.
  void Finish(Outcome outcome, std::uint32_t bytes);
  // How many bytes the running operation has moved so far.
  virtual std::uint32_t Done() const = 0;

 private:
  const void* device_;
  OperationKind kind_;
  AsyncRecord* record_ = nullptr;  // while running
};

}  // namespace platform::posix
