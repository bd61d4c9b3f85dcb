// Where the Windows tests find their serial line. tools/test-windows.sh makes a pseudo-terminal
// pair, maps one end as a COM port in Wine and names the line in the environment:
//   TERMINAL_TEST_COM_PORT   the COM port name the layer opens ("COM5")
//   TERMINAL_TEST_PEER_PATH  the Unix path of the other end, which the test holds as the device
//   TERMINAL_TEST_COM_PATH   the Unix path of the COM port's end, for a program of the host that
//                            serves the line in its place (ser2net)
//   TERMINAL_TEST_LINE_CUT   a Unix path; creating that file asks the script to end the relay
//                            between the ends (to the COM port, the device vanishes) and to make
//                            the line anew on the same paths, after which the file is removed
#pragma once

#include <optional>
#include <string>

namespace test_support {

struct TestPort {
  std::string portName;
  // Paths as Windows opens them (on Wine's drive Z:, which is the Unix root).
  std::string peerPath;
  std::string cutPath;      // empty when the script offers no cut
  std::string comUnixPath;  // as the host's programs open it; empty when not named
};

// Nullopt when the environment names no test port (the tests that need one are then skipped).
// While a cut asked for earlier is still being carried out, waits (up to 10 s) for the new line.
std::optional<TestPort> FindTestPort();

// Asks for the cut; false when the script offers none or the request could not be made. The
// device vanishes soon after; the next FindTestPort waits for the line to be back.
bool CutTestLine(const TestPort& port);

}  // namespace test_support
