// A manual-reset event: set from any thread, reset only on purpose, tested without waiting and
// waited for together with others (wait.h). The layer also signals an event when an asynchronous
// operation that carries it (async_record.h) ends.
#pragma once

#include <memory>
#include <optional>

#include "platform/outcome.h"

namespace platform {

class Event {
 public:
  struct Impl;  // per system: an eventfd on Linux, a Win32 event handle on Windows

  // Creation can fail (out of descriptors or handles); the reason goes to *failure.
  static std::optional<Event> Create(bool initiallySignalled, Outcome* failure = nullptr);

  Event(Event&&) noexcept;
  Event& operator=(Event&&) noexcept;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event();

  void Set();
  void Reset();
  bool IsSet() const;  // cheap: no system call on Linux

  Impl& impl() const { return *impl_; }

 private:
  explicit Event(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
