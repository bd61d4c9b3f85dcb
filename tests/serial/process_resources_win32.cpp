// Counted by asking the system about each handle value and taking a snapshot of the threads, and
// by walking the C runtime's heap, which malloc and new allocate from.
#include <malloc.h>

#include <cstdint>

#include "platform/win32/windows_headers.h"
#include "tests/serial/process_resources.h"
// After windows.h, which it needs.
#include <tlhelp32.h>

namespace serial_test {
namespace {

// GetProcessHandleCount would say it at once, but Wine answers 0. Handle values are multiples of
// 4 handed out lowest first, so a process with a few hundred handles holds them all far below
// the last value asked about.
std::size_t OpenHandles() {
  std::size_t count = 0;
  for (std::uintptr_t value = 4; value < (1u << 16); value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

std::size_t ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  std::size_t count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

std::size_t HeapInUse() {
  std::size_t used = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += entry._size;
  }
  return used;
}

}  // namespace

ProcessResources MeasureProcessResources() {
  return {OpenHandles(), ThreadsOfThisProcess(), HeapInUse()};
}

}  // namespace serial_test
