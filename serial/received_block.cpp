/*
 * Cuts the adjustable system clock to whole milliseconds, so later results can be smaller.
 */
#include "serial/received_block.h"

#include <chrono>

namespace serial {

std::int64_t WallClockMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace serial
