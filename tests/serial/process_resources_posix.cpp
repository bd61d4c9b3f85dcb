// Counted from /proc/self and the C library's allocator.
#include <malloc.h>

#include <filesystem>

#include "tests/serial/process_resources.h"

namespace serial_test {
namespace {

std::size_t EntriesIn(const char* folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
    ++count;
  return count;
}

}  // namespace

ProcessResources MeasureProcessResources() {
  return {EntriesIn("/proc/self/fd"), EntriesIn("/proc/self/task"), mallinfo2().uordblks};
}

}  // namespace serial_test
