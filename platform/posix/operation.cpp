#include "platform/posix/operation.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace platform::posix {

static_assert(std::is_trivially_copyable_v<RecordState> && std::is_aggregate_v<RecordState>);
// AsyncRecord's system room: 64 bytes, aligned for anything.
static_assert(sizeof(RecordState) <= 64 && alignof(RecordState) <= alignof(std::max_align_t));

RecordState& StateOf(AsyncRecord& record) {
  // The room is a zero-filled byte array, in which a state of all zeros begins to live
  // implicitly; std::launder reaches it.
  return *std::launder(reinterpret_cast<RecordState*>(record.systemRecord()));
}

Outcome Operation::EndAtOnce(AsyncRecord& record, Outcome outcome, std::uint32_t bytes) {
  StateOf(record) = {device_, kind_, false, outcome.status, outcome.systemCode, bytes};
  // Checked first: setting an event that is set already would still cost a lock.
  if (outcome.ok() && !record.event().IsSet()) record.event().Set();
  return outcome;
}

void Operation::Begin(AsyncRecord& record) {
  StateOf(record) = {device_, kind_, true, Status::Pending, 0, 0};
  record.event().Reset();
  record.event().impl().work = this;
  record_ = &record;
}

void Operation::Finish(Outcome outcome, std::uint32_t bytes) {
  if (record_ == nullptr) return;
  AsyncRecord& record = *record_;
  record_ = nullptr;
  StateOf(record) = {device_, kind_, false, outcome.status, outcome.systemCode, bytes};
  record.event().impl().work = nullptr;
  record.event().Set();
}

}  // namespace platform::posix
