// What the layer keeps inside an AsyncRecord's system room: the OVERLAPPED that Windows fills,
// and which kind of operation the record carries, so that a purge can find the read or write it
// has to end.
#pragma once

#include <cstddef>
#include <new>

#include "platform/async_record.h"
#include "platform/win32/event_impl.h"
#include "platform/win32/windows_headers.h"

namespace platform::win32 {

enum class OperationKind : unsigned char { None, Read, Write, LineEvent };

struct OverlappedRecord {
  OVERLAPPED overlapped;
  OperationKind kind;
};

static_assert(sizeof(OverlappedRecord) <= 64, "AsyncRecord keeps 64 bytes for the system record");
static_assert(alignof(OverlappedRecord) <= alignof(std::max_align_t));

// Starts the record afresh for a new operation: zero positions, the record's own event.
inline OverlappedRecord& StartRecord(AsyncRecord& record, OperationKind kind) {
  auto* state = new (record.systemRecord()) OverlappedRecord{};
  state->overlapped.hEvent = record.event().impl().handle.get();
  state->kind = kind;
  return *state;
}

// The record as the last StartRecord left it (zero bytes before any: an implicit-lifetime type).
inline OverlappedRecord& RecordOf(AsyncRecord& record) {
  return *std::launder(static_cast<OverlappedRecord*>(record.systemRecord()));
}

}  // namespace platform::win32
