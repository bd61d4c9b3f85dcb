/*
 * Opens a pseudo-terminal pair and moves bytes through its master end. WriteToSlave and
 * ReadFromSlave try the transfer first and wait in poll only on EAGAIN, so their time limits take
 * effect on a non-blocking master; ReadSome polls first and then reads once. A descriptor of -1
 * means closed, which lets the destructor run after either end was closed early.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  // Rounds up, so 0.3 ms left becomes a 1 ms wait instead of 0, which would end the wait early. A
  // passed deadline gives 0 because poll takes a negative timeout as no limit.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on fd until the deadline; false when it passed or poll failed.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd watch{fd, events, 0};
    const int ready = poll(&watch, 1, RemainingMs(deadline));
    // Also true on a hang-up or error, which the caller's next read or write then reports.
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

}  // namespace

PtyPair::PtyPair(Master master) {
  termios raw{};
  cfmakeraw(&raw);
  cfsetspeed(&raw, B38400);
  char name[128] = {};
  if (openpty(&master_, &slaveHold_, name, &raw, nullptr) != 0)
    throw std::system_error(errno, std::generic_category(), "openpty");
  slavePath_ = name;
  if (master == Master::NonBlocking) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slaveHold_, F_SETFD, FD_CLOEXEC);
}

PtyPair::~PtyPair() {
  CloseMaster();
  ReleaseSlave();
}

void PtyPair::CloseMaster() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtyPair::ReleaseSlave() {
  if (slaveHold_ >= 0) close(slaveHold_);
  slaveHold_ = -1;
}

void PtyPair::HoldExclusively() {
  // The lock belongs to this open of the slave, so a separate open of the same path conflicts with
  // it even within one process.
  if (flock(slaveHold_, LOCK_EX | LOCK_NB) != 0)
    throw std::system_error(errno, std::generic_category(), "flock");
}

bool PtyPair::WriteToSlave(std::string_view bytes, std::chrono::milliseconds within) {
  const Clock::time_point deadline = Clock::now() + within;
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      // A write may take only part of the bytes; the rest goes in the next round, under the same
      // deadline.
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!WaitFor(master_, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<std::string> PtyPair::ReadFromSlave(std::size_t count,
                                                  std::chrono::milliseconds within) {
  const Clock::time_point deadline = Clock::now() + within;
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < count) {
    // Never asks for more than is missing, so later bytes stay queued for the next read: a count
    // of 5000 asks for 4096, then at most 904.
    const ssize_t n = read(master_, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!WaitFor(master_, POLLIN, deadline)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

std::string PtyPair::ReadAvailable() {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    // On a non-blocking master an empty queue gives -1 with EAGAIN, which is the normal way out.
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string PtyPair::ReadSome(std::size_t most, std::chrono::milliseconds within) {
  std::string bytes;
  if (master_ < 0 || !WaitFor(master_, POLLIN, Clock::now() + within)) return bytes;
  bytes.resize(most);
  const ssize_t n = read(master_, bytes.data(), most);
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

}  // namespace test_support
