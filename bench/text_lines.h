// The benches' text lines: printable ASCII lines of 20 to 79 characters, each ended by CR LF,
// the same every run (a fixed seed).
#pragma once

#include <cstddef>
#include <random>
#include <vector>

namespace bench {

inline std::vector<char> TextLines(std::size_t size) {
  std::vector<char> data;
  data.reserve(size);
  std::mt19937 random(7);
  while (data.size() < size) {
    const int length = 20 + static_cast<int>(random() % 60);
    for (int i = 0; i < length && data.size() < size; ++i)
      data.push_back(static_cast<char>(' ' + random() % 95));
    for (char c : {'\r', '\n'})
      if (data.size() < size) data.push_back(c);
  }
  return data;
}

}  // namespace bench
