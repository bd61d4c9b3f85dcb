#include "serial/comm_worker.h"

#include <cstdint>

#include "serial/comm_types.h"

namespace serial {

void TCommWorker::RequestHangup(const std::optional<platform::Outcome>& reason) noexcept {
  try {
    if (HangupNote) HangupNote->Write(reason);  // before the post: the owner reads it after
    NotifyWindow.Post(COMM_REQUEST_HANGUP, 0, 0);
  } catch (...) {
    // Out of memory, or a lock the system refused: the worker ends all the same.
  }
}

bool TCommWorker::EndsQuietly(const platform::Outcome& outcome) const {
  return outcome.status == platform::Status::InvalidHandle ||
         (outcome.status == platform::Status::Aborted && CloseSignalled());
}

void TCommWorker::CollectCancelled(platform::AsyncRecord& record) {
  CommHandle->Cancel(record);
  std::uint32_t unused = 0;
  CommHandle->GetResult(record, unused, true);
}

}  // namespace serial
