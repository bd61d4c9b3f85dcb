// The record of one asynchronous operation on a serial device (an OVERLAPPED on Windows). It
// names the event that the operation signals when it ends; the caller owns record, event and
// every buffer the operation uses, and keeps them until the operation has ended and been
// collected (SerialDevice::GetResult), also when it was cancelled.
#pragma once

#include <cstddef>

#include "platform/event.h"

namespace platform {

class AsyncRecord {
 public:
  explicit AsyncRecord(Event& event) : event_(&event) {}
  AsyncRecord(const AsyncRecord&) = delete;
  AsyncRecord& operator=(const AsyncRecord&) = delete;

  Event& event() const { return *event_; }

  // Room for the system's own record; only the layer looks inside.
  void* systemRecord() { return systemRecord_; }

 private:
  Event* event_;
  alignas(std::max_align_t) std::byte systemRecord_[64]{};
};

}  // namespace platform
