/*
 * Plays the device end of a serial line, making overlapped Win32 calls behave like blocking ones
 * with a time limit. Open sets up the line and pairs the handle with one event; Write, Read and
 * Discard then loop over Transfer, which starts a single operation and sees it through to its end.
 * Since all transfers share that event, only one may run at a time on an object.
 */
#include "peer_device.h"

#include <algorithm>

namespace platform::test {

namespace {
using Clock = std::chrono::steady_clock;
}

std::unique_ptr<PeerDevice> PeerDevice::Open(const std::string& path, std::string* error) {
  // Share mode 0 keeps others from opening the path meanwhile.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = "CreateFileA(" + path + ") failed with " + std::to_string(GetLastError());
    return nullptr;
  }
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) {
    CloseHandle(handle);
    *error = "CreateEventA failed";
    return nullptr;
  }
  // From here the object owns both handles, so the early returns below close them through the
  // destructor.
  std::unique_ptr<PeerDevice> peer(new PeerDevice(handle, event));

  // Raw 8-bit line, no flow control: every byte value passes unchanged.
  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  GetCommState(handle, &dcb);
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
  if (!SetCommState(handle, &dcb)) {
    *error = "SetCommState on the peer failed with " + std::to_string(GetLastError());
    return nullptr;
  }
  // A read returns what has come as soon as there is something, else waits up to 100 ms.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = 100;
  if (!SetCommTimeouts(handle, &timeouts)) {
    *error = "SetCommTimeouts on the peer failed with " + std::to_string(GetLastError());
    return nullptr;
  }
  return peer;
}

PeerDevice::~PeerDevice() {
  CloseHandle(handle_);
  CloseHandle(event_);
}

long PeerDevice::Transfer(bool reading, void* buffer, DWORD count, DWORD limitMs) {
  OVERLAPPED overlapped{};
  overlapped.hEvent = event_;
  DWORD done = 0;
  const BOOL started = reading ? ReadFile(handle_, buffer, count, &done, &overlapped)
                               : WriteFile(handle_, buffer, count, &done, &overlapped);
  if (!started) {
    if (GetLastError() != ERROR_IO_PENDING) return -1;
    // Cancelling only asks for an end, so the result is still waited for below. An aborted
    // transfer is no error: running out of time gives the count moved so far, often 0, and not -1.
    if (WaitForSingleObject(event_, limitMs) != WAIT_OBJECT_0) CancelIoEx(handle_, &overlapped);
    // Collected in every case: the record and buffer must not go while the system uses them.
    if (!GetOverlappedResult(handle_, &overlapped, &done, TRUE) &&
        GetLastError() != ERROR_OPERATION_ABORTED) {
      return -1;
    }
  }
  return static_cast<long>(done);
}

bool PeerDevice::Write(std::string_view bytes) {
  const auto end = Clock::now() + std::chrono::seconds(30);
  std::string copy(bytes);
  std::size_t sent = 0;
  // The 30 seconds are checked only between transfers, so one begun at 29 seconds may run on to
  // about 39.
  while (sent < copy.size() && Clock::now() < end) {
    const long n =
        Transfer(false, copy.data() + sent, static_cast<DWORD>(copy.size() - sent), 10000);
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
    // Never asks for more than is still missing: for a count of 100000 the first read wants 65536
    // and, if that came in full, the next 34464.
    const auto want = static_cast<DWORD>(std::min(chunk.size(), count - received.size()));
    const long n = Transfer(true, chunk.data(), want, 500);
    if (n < 0) break;
    received.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return received;
}

void PeerDevice::Discard() {
  PurgeComm(handle_, PURGE_RXCLEAR | PURGE_TXCLEAR);
  std::string chunk(4096, '\0');
  // Reads on until a transfer brings nothing or fails. The 50 ms limit is below the handle's 100
  // ms read time-out, so on a quiet line the last read ends by being cancelled.
  while (Transfer(true, chunk.data(), static_cast<DWORD>(chunk.size()), 50) > 0) {
  }
}

}  // namespace platform::test
