/*
 * Asks Windows for process and thread times and for the memory counters, and turns them into
 * seconds and KB.
 */
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include "bench/process_figures.h"

namespace bench {
namespace {

double Seconds(const FILETIME& time) {
  // FILETIME splits a 64-bit count into two halves, joined here before dividing: 25,000,000 ticks
  // give 2.5 s.
  ULARGE_INTEGER ticks;
  ticks.LowPart = time.dwLowDateTime;
  ticks.HighPart = time.dwHighDateTime;
  return static_cast<double>(ticks.QuadPart) / 1e7;  // 100 ns ticks
}

PROCESS_MEMORY_COUNTERS MemoryCounters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters;
}

}  // namespace

double ProcessCpuSeconds() {
  // The call fills all four, but only kernel and user are durations; the other two are points in
  // time and go unused.
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  return Seconds(kernel) + Seconds(user);
}

double ThreadCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  return Seconds(kernel) + Seconds(user);
}

long ResidentKb() {
  return static_cast<long>(MemoryCounters().WorkingSetSize / 1024);
}

long PeakResidentKb() {
  return static_cast<long>(MemoryCounters().PeakWorkingSetSize / 1024);
}

void ResetPeakMemory() {}

}  // namespace bench
