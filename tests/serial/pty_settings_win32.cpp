// On Windows the test's end of the line is a different pseudo-terminal from the port's (a relay
// joins the two), so the port's settings cannot be seen from there.
#include "tests/serial/pty_settings.h"

namespace serial_test {

std::optional<PtySettings> ReadPtySettings(int) {
  return std::nullopt;
}

}  // namespace serial_test
