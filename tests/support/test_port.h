// Where the Windows tests find their serial line. tools/test-windows.sh makes a pseudo-terminal
// pair, maps one end as a COM port in Wine and names both ends in the environment:
//   TERMINAL_TEST_COM_PORT   the COM port name the layer opens ("COM5")
//   TERMINAL_TEST_PEER_PATH  the Unix path of the other end, which the test holds as the device
#pragma once

#include <optional>
#include <string>

namespace test_support {

struct TestPort {
  std::string portName;
  std::string peerPath;  // as Windows opens it (on Wine's drive Z:, which is the Unix root)
};

// Nullopt when the environment names no test port (the tests that need one are then skipped).
std::optional<TestPort> FindTestPort();

}  // namespace test_support
