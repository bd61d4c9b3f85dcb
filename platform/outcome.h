// What an operation of the platform layer came to: one vocabulary on every system, with the
// system's own error code kept beside it so that the user can be shown the system's own words.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class Status : std::uint8_t {
  Ok,             // done (for an asynchronous operation: done at once, the count is valid)
  Pending,        // started; the record's event is signalled when it ends
  Incomplete,     // the result of an operation that is still running was asked for without waiting
  Aborted,        // ended early by a purge or a cancel
  InvalidHandle,  // the device is closed or was never open
  NotSupported,   // this device cannot do that at all (for instance, report line events)
  Failed,         // anything else; see the system code
};

struct Outcome {
  Status status = Status::Ok;
  int systemCode = 0;  // errno on Linux, GetLastError() on Windows; 0 when the layer decided alone

  bool ok() const { return status == Status::Ok; }
  // The system's own words for systemCode, or a short English text for the layer's own decisions.
  std::string Message() const;

  static Outcome Success() { return {}; }
  static Outcome Of(Status status, int systemCode = 0) { return {status, systemCode}; }
  // Failures that callers meet without a system call to tell them (a failed allocation, a
  // device whose driver says it is gone), carrying the system's own code for them, so that
  // Message() gives the system's words (per system: system_error.cpp).
  static Outcome OutOfMemory();
  static Outcome DeviceGone();
};

// The system's text for one of its error codes (strerror / FormatMessage), without a trailing
// full stop or line end.
std::string SystemErrorText(int systemCode);

}  // namespace platform
