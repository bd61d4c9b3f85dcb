#include "tests/support/test_port.h"

#include <cstdlib>

namespace test_support {

std::optional<TestPort> FindTestPort() {
  const char* port = std::getenv("TERMINAL_TEST_COM_PORT");
  const char* peer = std::getenv("TERMINAL_TEST_PEER_PATH");
  if (port == nullptr || peer == nullptr || *port == '\0' || *peer == '\0') return std::nullopt;
  std::string peerPath = peer;
  if (!peerPath.empty() && peerPath.front() == '/') {
    for (char& c : peerPath) {
      if (c == '/') c = '\\';
    }
    peerPath = "Z:" + peerPath;
  }
  return TestPort{port, peerPath};
}

}  // namespace test_support
