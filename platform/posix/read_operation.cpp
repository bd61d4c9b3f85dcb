#include "platform/posix/read_operation.h"

#include <algorithm>
#include <cerrno>

namespace platform::posix {
namespace {

constexpr short kHangUp = POLLHUP | POLLERR;

}  // namespace

void ReadOperation::ReadAhead(std::size_t taken) {
  takenSinceFill_ += taken;
  if (takenSinceFill_ < kReadAheadEvery) return;
  takenSinceFill_ = 0;
  // A failure found here is left for the read that finds the queue empty: it meets it again.
  core_.Fill();
}

std::uint32_t ReadOperation::TakeQueued(void* buffer, std::uint32_t count, std::uint32_t most) {
  if (running() || count == 0) return 0;
  InputQueue& queue = core_.queue();
  const std::size_t whole = std::min<std::size_t>(queue.size(), most) / count * count;
  if (whole == 0) return 0;
  const std::size_t took = queue.Take(buffer, whole);
  ReadAhead(took);
  return static_cast<std::uint32_t>(took);
}

void ReadOperation::Gather(Clock::time_point now) {
  const std::size_t took = core_.queue().Take(buffer_ + gathered_, count_ - gathered_);
  if (took == 0) return;
  gathered_ += static_cast<std::uint32_t>(took);
  lastGathered_ = now;
}

Outcome ReadOperation::Start(void* buffer, std::uint32_t count, std::uint32_t& bytesRead,
                             AsyncRecord& record) {
  bytesRead = 0;
  if (running()) return Outcome::Of(Status::Failed, EBUSY);

  // The common case, a read the queue can satisfy, costs no system call; every so many bytes
  // the device is read ahead, so that its own small queue never stays full while this one is
  // worked through.
  InputQueue& queue = core_.queue();
  if (queue.size() >= count) {
    bytesRead = static_cast<std::uint32_t>(queue.Take(buffer, count));
    ReadAhead(bytesRead);
    return EndAtOnce(record, Outcome::Success(), bytesRead);
  }
  takenSinceFill_ = 0;

  buffer_ = static_cast<std::byte*>(buffer);
  count_ = count;
  gathered_ = 0;
  const Clock::time_point now = Clock::now();
  lastGathered_ = now;
  const DeviceCore::FillResult fill = core_.Fill();
  Gather(now);
  if (fill.failure != 0) {
    // Bytes that came before the device went away are delivered first; the next read fails.
    if (gathered_ == 0) return EndAtOnce(record, Outcome::Of(Status::Failed, fill.failure), 0);
    bytesRead = gathered_;
    return EndAtOnce(record, Outcome::Success(), gathered_);
  }

  timing_ = ReadTiming(core_.timeouts(), count, now);
  const ReadStep step = timing_.Next(gathered_, lastGathered_, now);
  if (step.complete) {
    bytesRead = gathered_;
    return EndAtOnce(record, Outcome::Success(), gathered_);
  }
  wakeAt_ = step.wakeAt;
  number_ = abort_.Number();
  Begin(record);
  return Outcome::Of(Status::Pending);
}

void ReadOperation::AddWatches(std::vector<pollfd>& watches, Clock::time_point& deadline) {
  watches.push_back({core_.fd(), POLLIN, 0});
  watches.push_back({abort_.fd(), POLLIN, 0});
  if (wakeAt_ < deadline) deadline = wakeAt_;
}

void ReadOperation::Progress(std::span<const pollfd> watches) {
  if (!running() || watches.size() < 2) return;
  const short device = watches[0].revents;
  if (watches[1].revents & POLLIN) abort_.Drain();
  if (abort_.Requested(number_)) return Finish(Outcome::Of(Status::Aborted), gathered_);
  if (device & POLLNVAL) return Finish(Outcome::Of(Status::InvalidHandle), gathered_);

  const Clock::time_point now = Clock::now();
  // First what the line-event wait may have queued meanwhile, so the queue has room to fill.
  Gather(now);
  DeviceCore::FillResult fill;
  if (gathered_ < count_ && (device & (POLLIN | kHangUp))) {
    fill = core_.Fill();
    Gather(now);
  }
  if (gathered_ == count_) return Finish(Outcome::Success(), gathered_);

  // A hang-up that leaves nothing to read ends the read, however often poll reports it.
  if (fill.failure == 0 && (device & kHangUp) && fill.added == 0) fill.failure = ENODEV;
  if (fill.failure != 0) {
    if (gathered_ > 0) return Finish(Outcome::Success(), gathered_);
    return Finish(Outcome::Of(Status::Failed, fill.failure), 0);
  }

  const ReadStep step = timing_.Next(gathered_, lastGathered_, now);
  if (step.complete) return Finish(Outcome::Success(), gathered_);
  wakeAt_ = step.wakeAt;
}

}  // namespace platform::posix
