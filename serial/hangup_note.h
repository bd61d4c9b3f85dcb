// Why the workers of one open asked for a hang-up: the outcome of the operation that failed.
// Both workers of an open share one note, which the component owns; the first reason written
// wins, since what the other worker meets afterwards (the device already gone) is a consequence
// of the first failure, not its cause.
//
// Threads: any thread writes and reads; every field is guarded by mutex_. A worker writes before
// it posts COMM_REQUEST_HANGUP, so the owner, reading after the notice was delivered, sees it.
#pragma once

#include <mutex>
#include <optional>

#include "platform/outcome.h"

namespace serial {

class THangupNote {
 public:
  // Keeps the reason unless one is kept already; nullopt (no reason known) keeps nothing, so a
  // later worker that knows its reason still fills the note.
  void Write(const std::optional<platform::Outcome>& reason);
  std::optional<platform::Outcome> Read() const;
  // For a new open.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::optional<platform::Outcome> reason_;
};

}  // namespace serial
