// What the process holds at a moment, to show that a run of work leaves nothing behind.
#pragma once

#include <cstddef>

namespace serial_test {

struct ProcessResources {
  std::size_t handles = 0;  // open descriptors on Linux, kernel handles on Windows
  std::size_t threads = 0;
  std::size_t heapBytes = 0;  // allocated by malloc/new and not yet freed
};

ProcessResources MeasureProcessResources();

}  // namespace serial_test
