/*
 * Keeps one outcome under a mutex; reading leaves it in place, and only clearing makes room for
 * another.
 */
#include "serial/hangup_note.h"

namespace serial {

void THangupNote::Write(const std::optional<platform::Outcome>& reason) {
  if (!reason) return;
  std::lock_guard lock(mutex_);
  if (!reason_) reason_ = reason;
}

std::optional<platform::Outcome> THangupNote::Read() const {
  std::lock_guard lock(mutex_);
  // The copy is made before the lock is released, so a later Clear cannot touch it.
  return reason_;
}

void THangupNote::Clear() {
  std::lock_guard lock(mutex_);
  reason_.reset();
}

}  // namespace serial
