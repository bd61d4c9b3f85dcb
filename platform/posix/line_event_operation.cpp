/*
 * Waits until DeviceCore has recorded a watched event. Start answers at once if one is there
 * already; otherwise the wait stays pending and the waiting thread alternates AddWatches, which
 * sets the descriptor and deadline, with Progress, which gathers input and line changes and ends
 * the wait on an event or a failure.
 */
#include "platform/posix/line_event_operation.h"

#include <cerrno>

namespace platform::posix {

bool LineEventOperation::PollsLines() const {
  return core_.LinesCanReport() && (core_.eventMask() & (kEventErr | kEventRlsd | kEventRing));
}

bool LineEventOperation::FinishWithEvents() {
  const std::uint32_t events = core_.TakeWatchedEvents();
  if (events == 0) return false;
  *eventMask_ = events;
  Finish(Outcome::Success(), 0);
  return true;
}

Outcome LineEventOperation::Start(std::uint32_t& eventMask, AsyncRecord& record) {
  eventMask = 0;
  if (running()) return Outcome::Of(Status::Failed, EBUSY);
  if (core_.eventMask() == 0) return Outcome::Of(Status::Failed, EINVAL);  // nothing to wait for
  // Polled before the events are taken, so a line change since the last look ends the call at
  // once.
  if (PollsLines()) {
    if (const int failure = core_.PollLines(); failure != 0)
      return EndAtOnce(record, Outcome::Of(Status::Failed, failure), 0);
  }
  if (const std::uint32_t events = core_.TakeWatchedEvents(); events != 0) {
    eventMask = events;
    return EndAtOnce(record, Outcome::Success(), 0);
  }
  // The caller's variable must outlive the pending wait, because FinishWithEvents writes through
  // this pointer.
  eventMask_ = &eventMask;
  nextLinePoll_ = PollsLines() ? Clock::now() + kLinePollPeriod : Clock::time_point::max();
  Begin(record);
  return Outcome::Of(Status::Pending);
}

void LineEventOperation::AddWatches(std::vector<pollfd>& watches, Clock::time_point& deadline) {
  // Events recorded since the last look (by a read on this thread) end the wait without delay.
  if (core_.WatchedEventsWaiting()) deadline = Clock::now();
  if (nextLinePoll_ < deadline) deadline = nextLinePoll_;
  watchingDevice_ = !read_.running();
  if (watchingDevice_) {
    // With a full queue only a hang-up is of interest (poll reports it whatever is asked).
    watches.push_back({core_.fd(), core_.queue().full() ? short{0} : short{POLLIN}, 0});
  }
}

void LineEventOperation::Progress(std::span<const pollfd> watches) {
  if (!running()) return;
  // Goes by what AddWatches did, not by whether a read runs now: watches[0] exists only if the
  // device was named.
  if (watchingDevice_ && !watches.empty()) {
    const short device = watches[0].revents;
    if (device & POLLNVAL) return Finish(Outcome::Of(Status::InvalidHandle), 0);
    if (device & (POLLIN | POLLHUP | POLLERR)) {
      DeviceCore::FillResult fill = core_.Fill();
      // A hang-up counts as failure only once a fill adds nothing, so bytes still arriving are
      // queued first.
      if (fill.failure == 0 && (device & (POLLHUP | POLLERR)) && fill.added == 0)
        fill.failure = ENODEV;
      if (fill.failure != 0) return Finish(Outcome::Of(Status::Failed, fill.failure), 0);
    }
  }
  const Clock::time_point now = Clock::now();
  if (now >= nextLinePoll_) {
    if (const int failure = core_.PollLines(); failure != 0)
      return Finish(Outcome::Of(Status::Failed, failure), 0);
    // Counted from now, so a late wake-up leads to one poll, not several to catch up.
    nextLinePoll_ = now + kLinePollPeriod;
  }
  // Comes last because both Fill and PollLines may have just recorded a watched event.
  FinishWithEvents();
}

}  // namespace platform::posix
