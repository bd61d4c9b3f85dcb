/*
 * Reads CPU time from getrusage and the thread's clock, and memory from the text of
 * /proc/self/status, searched line by line.
 */
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/process_figures.h"

namespace bench {
namespace {

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  // With the colon the whole field name has to match; strtol then skips the blanks and stops at
  // the unit.
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return 0;
}

}  // namespace

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long ResidentKb() {
  return StatusKb("VmRSS");
}

long PeakResidentKb() {
  return StatusKb("VmHWM");
}

void ResetPeakMemory() {
  // Linux sets VmHWM back to the present resident size on this write, so PeakResidentKb counts
  // from here.
  std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace bench
