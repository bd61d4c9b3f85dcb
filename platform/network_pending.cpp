#include "platform/network_pending.h"

#include <new>
#include <type_traits>

namespace platform {

static_assert(std::is_trivially_copyable_v<NetworkRecord> && std::is_aggregate_v<NetworkRecord>);
// AsyncRecord's system room: 64 bytes, aligned for anything.
static_assert(sizeof(NetworkRecord) <= 64 && alignof(NetworkRecord) <= alignof(std::max_align_t));

NetworkRecord& NetworkRecordOf(AsyncRecord& record) {
  // The room is a zero-filled byte array, in which a record of all zeros begins to live
  // implicitly; std::launder reaches it.
  return *std::launder(reinterpret_cast<NetworkRecord*>(record.systemRecord()));
}

Outcome NetworkPending::EndAtOnce(AsyncRecord& record, Outcome outcome, std::uint32_t bytes) {
  NetworkRecordOf(record) = {device_, kind_, false, outcome.status, outcome.systemCode, bytes};
  if (outcome.ok() && !record.event().IsSet()) record.event().Set();
  return outcome;
}

void NetworkPending::Begin(AsyncRecord& record) {
  NetworkRecordOf(record) = {device_, kind_, true, Status::Pending, 0, 0};
  record.event().Reset();
  record_ = &record;
}

void NetworkPending::Finish(Outcome outcome, std::uint32_t bytes) {
  if (record_ == nullptr) return;
  AsyncRecord& record = *record_;
  record_ = nullptr;
  NetworkRecordOf(record) = {device_, kind_, false, outcome.status, outcome.systemCode, bytes};
  record.event().Set();
}

}  // namespace platform
