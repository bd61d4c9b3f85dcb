// Waiting for any of several events, the lowest signalled slot winning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/event.h"
#include "platform/outcome.h"

namespace platform {

inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFFu;

struct WaitResult {
  enum class Kind { Signalled, TimedOut, Failed };
  Kind kind = Kind::Failed;
  std::size_t slot = 0;  // with Signalled: the lowest slot whose event is set
  Outcome failure;       // with Failed

  bool signalled(std::size_t which) const { return kind == Kind::Signalled && slot == which; }
};

// Returns as soon as one event is set (events that are set already count at once), when
// timeoutMs has passed, or on failure. While it waits, the layer moves along any asynchronous
// operation whose record carries one of these events, on the calling thread; so an operation is
// waited for by the thread that started it.
WaitResult WaitForAny(std::span<Event* const> events, std::uint32_t timeoutMs = kWaitForever);

}  // namespace platform
