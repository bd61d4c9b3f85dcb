#include "tests/support/peer_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win32/unique_handle.h"

namespace test_support {

namespace {
using Clock = std::chrono::steady_clock;

// How long a cancelled transfer may take to end.
constexpr DWORD kCancelledEndMs = 2000;

}  // namespace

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

namespace {

// One overlapped transfer's record, event and bytes, kept together so that a transfer the
// system never ends can be left to it whole.
struct LineTransfer {
  explicit LineTransfer(DWORD count)
      : event(CreateEventA(nullptr, TRUE, FALSE, nullptr)), bytes(count) {
    overlapped.hEvent = event.get();
  }
  platform::win32::UniqueHandle event;
  OVERLAPPED overlapped{};
  std::vector<char> bytes;
};

}  // namespace

long TransferOnce(HANDLE line, bool reading, void* buffer, DWORD count, DWORD limitMs) {
  auto transfer = std::make_unique<LineTransfer>(count);
  if (!transfer->event) return -1;
  if (!reading) std::memcpy(transfer->bytes.data(), buffer, count);
  OVERLAPPED& overlapped = transfer->overlapped;
  DWORD done = 0;
  long result = -1;
  const BOOL started = reading ? ReadFile(line, transfer->bytes.data(), count, &done, &overlapped)
                               : WriteFile(line, transfer->bytes.data(), count, &done, &overlapped);
  if (started || GetLastError() == ERROR_TIMEOUT) {
    result = static_cast<long>(done);
  } else if (GetLastError() == ERROR_IO_PENDING) {
    DWORD waited = WaitForSingleObject(overlapped.hEvent, limitMs);
    if (waited != WAIT_OBJECT_0) {
      CancelIoEx(line, &overlapped);
      waited = WaitForSingleObject(overlapped.hEvent, kCancelledEndMs);
    }
    if (waited != WAIT_OBJECT_0) {
      // Under Wine a cancel that meets arriving bytes now and then never ends the transfer.
      // Waiting on would stop the test's device for good; the transfer is left to the system
      // with its record and bytes (never freed: the system may still write them), and the
      // caller goes on as after a transfer that moved nothing.
      std::fputs("test line: a cancelled transfer did not end; left to the system\n", stderr);
      transfer.release();
      return 0;
    }
    // Cancelled, or ended by the line's time-out (Wine's ERROR_TIMEOUT): what it moved counts.
    if (GetOverlappedResult(line, &overlapped, &done, FALSE) ||
        GetLastError() == ERROR_OPERATION_ABORTED || GetLastError() == ERROR_TIMEOUT) {
      result = static_cast<long>(done);
    }
  }
  if (reading && result > 0) std::memcpy(buffer, transfer->bytes.data(), done);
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
