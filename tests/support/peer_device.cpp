#include "tests/support/peer_device.h"

#include <algorithm>

namespace test_support {

namespace {
using Clock = std::chrono::steady_clock;
}

HANDLE OpenPeerLine(const std::string& path, std::string* error) {
  HANDLE line = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED, nullptr);
  if (line == INVALID_HANDLE_VALUE) {
    *error = "CreateFileA(" + path + ") failed with " + std::to_string(GetLastError());
    return line;
  }
  // Raw 8-bit line, no flow control: every byte value passes unchanged.
  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  GetCommState(line, &dcb);
  dcb.BaudRate = 115200;
  dcb.fBinary = 1;
  dcb.fParity = 0;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fErrorChar = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = 0;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  // A read returns what has come as soon as there is something, else waits up to 100 ms.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = 100;
  if (!SetCommState(line, &dcb) || !SetCommTimeouts(line, &timeouts)) {
    *error = "setting up " + path + " failed with " + std::to_string(GetLastError());
    CloseHandle(line);
    return INVALID_HANDLE_VALUE;
  }
  return line;
}

long TransferOnce(HANDLE line, bool reading, void* buffer, DWORD count, DWORD limitMs) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) return -1;
  OVERLAPPED overlapped{};
  overlapped.hEvent = event;
  DWORD done = 0;
  long result = -1;
  const BOOL started = reading ? ReadFile(line, buffer, count, &done, &overlapped)
                               : WriteFile(line, buffer, count, &done, &overlapped);
  if (started) {
    result = static_cast<long>(done);
  } else if (GetLastError() == ERROR_IO_PENDING) {
    if (WaitForSingleObject(event, limitMs) != WAIT_OBJECT_0) CancelIoEx(line, &overlapped);
    // Collected in every case: record and buffer must not go while the system uses them.
    if (GetOverlappedResult(line, &overlapped, &done, TRUE) ||
        GetLastError() == ERROR_OPERATION_ABORTED) {
      result = static_cast<long>(done);
    }
  }
  CloseHandle(event);
  return result;
}

std::unique_ptr<PeerDevice> PeerDevice::Open(const std::string& path, std::string* error) {
  HANDLE line = OpenPeerLine(path, error);
  if (line == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<PeerDevice>(new PeerDevice(line));
}

bool PeerDevice::Write(std::string_view bytes) {
  const auto end = Clock::now() + std::chrono::seconds(30);
  std::string copy(bytes);
  std::size_t sent = 0;
  while (sent < copy.size() && Clock::now() < end) {
    const long n = TransferOnce(line_, false, copy.data() + sent,
                                static_cast<DWORD>(copy.size() - sent), 10000);
    if (n < 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return sent == copy.size();
}

std::string PeerDevice::Read(std::size_t count, std::chrono::milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  std::string received;
  std::string chunk(64 * 1024, '\0');
  while (received.size() < count && Clock::now() < end) {
    const auto want = static_cast<DWORD>(std::min(chunk.size(), count - received.size()));
    const long n = TransferOnce(line_, true, chunk.data(), want, 500);
    if (n < 0) break;
    received.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return received;
}

void PeerDevice::Discard() {
  PurgeComm(line_, PURGE_RXCLEAR | PURGE_TXCLEAR);
  std::string chunk(64 * 1024, '\0');
  const auto end = Clock::now() + std::chrono::seconds(10);
  // Until nothing came for a while: the relay between the two ends may still be passing bytes.
  int quietReads = 0;
  while (quietReads < 3 && Clock::now() < end) {
    const long n = TransferOnce(line_, true, chunk.data(), static_cast<DWORD>(chunk.size()), 100);
    quietReads = n > 0 ? 0 : quietReads + 1;
  }
}

}  // namespace test_support
