/*
 * Reads the serial line's names from the environment and turns Unix paths into ones Windows opens.
 * One file's existence is the signal between the tests and the script. CutTestLine creates it, and
 * FindTestPort polls until it is gone, so that the next test meets the new line.
 */
#include "tests/support/test_port.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/win32/windows_headers.h"

namespace test_support {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string OnDriveZ(std::string path) {
  // An unset variable stays empty here, which the checks for empty paths rely on; "/tmp/a" becomes
  // "Z:\tmp\a".
  if (path.empty() || path.front() != '/') return path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "Z:" + path;
}

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::optional<TestPort> FindTestPort() {
  const std::string port = Variable("TERMINAL_TEST_COM_PORT");
  const std::string peer = Variable("TERMINAL_TEST_PEER_PATH");
  if (port.empty() || peer.empty()) return std::nullopt;
  TestPort found{port, OnDriveZ(peer), OnDriveZ(Variable("TERMINAL_TEST_LINE_CUT")),
                 Variable("TERMINAL_TEST_COM_PATH")};
  if (!found.cutPath.empty()) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // After 10 s the port is returned even if the file is still there.
    while (Exists(found.cutPath) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return found;
}

bool CutTestLine(const TestPort& port) {
  if (port.cutPath.empty()) return false;
  HANDLE request = CreateFileA(port.cutPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (request == INVALID_HANDLE_VALUE) return false;
  CloseHandle(request);
  return true;
}

}  // namespace test_support
