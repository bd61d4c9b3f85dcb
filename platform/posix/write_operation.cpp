/*
 * Pushes a caller's buffer out through a descriptor that may take only part of it at a time. Start
 * writes what fits and ends there if that was everything or failed; otherwise the write stays
 * pending, and each round of the wait loop calls AddWatches, polls, and then calls Progress until
 * Finish. written_ carries the position between rounds, and the buffer is pointed to, not copied,
 * so it must outlive the write.
 */
#include "platform/posix/write_operation.h"

#include <unistd.h>

#include <cerrno>

namespace platform::posix {

// A return of 0 does not mean finished, so callers compare written_ with count_. With count_ 10, a
// driver that takes 6 bytes and then gives EAGAIN leaves written_ at 6 and the result 0.
int WriteOperation::WriteSome() {
  while (written_ < count_) {
    const ssize_t n = ::write(core_.fd(), data_ + written_, count_ - written_);
    if (n > 0) {
      written_ += static_cast<std::uint32_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno != EAGAIN) {
      return errno;
    } else {
      break;  // the driver is full for now
    }
  }
  return 0;
}

Outcome WriteOperation::Start(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                              AsyncRecord& record) {
  bytesWritten = 0;
  // Tested before the fields below are overwritten, so a write still running keeps its buffer and
  // position.
  if (running()) return Outcome::Of(Status::Failed, EBUSY);
  data_ = static_cast<const std::byte*>(data);
  count_ = count;
  written_ = 0;
  if (const int failure = WriteSome(); failure != 0)
    return EndAtOnce(record, Outcome::Of(Status::Failed, failure), written_);
  if (written_ == count_) {
    bytesWritten = written_;
    return EndAtOnce(record, Outcome::Success(), written_);
  }
  timing_ = WriteTiming(core_.timeouts(), count, Clock::now());
  number_ = abort_.Number();
  Begin(record);
  return Outcome::Of(Status::Pending);
}

// Progress reads these by position: the device first, the abort descriptor second. The deadline is
// only ever lowered, so an earlier one set by the caller or another operation stands.
void WriteOperation::AddWatches(std::vector<pollfd>& watches, Clock::time_point& deadline) {
  watches.push_back({core_.fd(), POLLOUT, 0});
  watches.push_back({abort_.fd(), POLLIN, 0});
  if (timing_.deadline() < deadline) deadline = timing_.deadline();
}

void WriteOperation::Progress(std::span<const pollfd> watches) {
  if (!running() || watches.size() < 2) return;
  const short device = watches[0].revents;
  if (watches[1].revents & POLLIN) abort_.Drain();
  // Comes before WriteSome, so that no further bytes go out once an abort is seen.
  if (abort_.Requested(number_)) return Finish(Outcome::Of(Status::Aborted), written_);
  if (device & POLLNVAL) return Finish(Outcome::Of(Status::InvalidHandle), written_);

  if (device & (POLLOUT | POLLHUP | POLLERR)) {
    const std::uint32_t before = written_;
    int failure = WriteSome();
    // A hang-up with the driver still full ends the write, however often poll reports it.
    if (failure == 0 && written_ == before && written_ < count_ && (device & (POLLHUP | POLLERR)))
      failure = ENODEV;
    if (failure != 0) return Finish(Outcome::Of(Status::Failed, failure), written_);
  }
  if (written_ == count_) return Finish(Outcome::Success(), written_);
  // The write time-out ends the write as done, with what went out (possibly nothing).
  if (timing_.Expired(Clock::now())) Finish(Outcome::Success(), written_);
}

}  // namespace platform::posix
