// The benchmarks' line, per system: the device's end writes, and the plainest read loop the
// system has reads the port's end, which is what any terminal's speed is set against.
#pragma once

#include <cstddef>

#include "tests/support/pty_pair.h"

namespace bench {

// Writes every byte into the line from the device's end, waiting while the line is full;
// false when the line failed.
bool WriteToLine(test_support::PtyPair& line, const char* data, std::size_t size);

// Reads `count` bytes at the port's end in a plain loop of blocking reads of at most `perRead`
// bytes; throws std::runtime_error when a read fails.
void ReadAtPort(test_support::PtyPair& line, std::size_t count, std::size_t perRead = 64 * 1024);

}  // namespace bench
