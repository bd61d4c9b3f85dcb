// Names for table-driven cases, made from their descriptions ("mask 0 is a hang-up" gives
// mask_0_is_a_hang_up), so that a failing row says what it is.
#pragma once

#include <cctype>
#include <string>

namespace serial_test {

inline std::string CaseName(const char* what) {
  std::string name;
  for (const char* p = what; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

}  // namespace serial_test
