#include "tests/support/peer_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win32/unique_handle.h"

namespace test_support {

namespace {
using Clock = std::chrono::steady_clock;

// How long a cancelled transfer may take to end.
constexpr DWORD kCancelledEndMs = 2000;
// How often a reader looks again at a line that had nothing.
constexpr DWORD kReadPollMs = 2;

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
  // A read returns at once with what has come; LineReader waits for more itself. (Wine ends a
  // read under the "as soon as something has come, else after a while" time-outs only when the
  // whole buffer is full or after weeks.)
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  if (!SetCommState(line, &dcb) || !SetCommTimeouts(line, &timeouts)) {
    *error = "setting up " + path + " failed with " + std::to_string(GetLastError());
    CloseHandle(line);
    return INVALID_HANDLE_VALUE;
  }
  return line;
}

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

namespace {

// Waits for a cancelled transfer to end; when it does not (Wine, now and then), leaves it to
// the system with its record and bytes (never freed: the system may still write them).
bool EndCancelled(HANDLE line, std::unique_ptr<LineTransfer>& transfer) {
  CancelIoEx(line, &transfer->overlapped);
  if (WaitForSingleObject(transfer->event.get(), kCancelledEndMs) == WAIT_OBJECT_0) return true;
  std::fputs("test line: a cancelled transfer did not end; left to the system\n", stderr);
  transfer.release();
  return false;
}

// What an ended transfer moved; -1 when it failed. A read ended by the line's time-out (Wine's
// ERROR_TIMEOUT) or a cancelled transfer counts what it moved.
long Moved(HANDLE line, LineTransfer& transfer) {
  DWORD done = 0;
  if (GetOverlappedResult(line, &transfer.overlapped, &done, FALSE) ||
      GetLastError() == ERROR_OPERATION_ABORTED || GetLastError() == ERROR_TIMEOUT)
    return static_cast<long>(done);
  return -1;
}

}  // namespace

DWORD RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<DWORD>(std::min<long long>(left.count(), MAXDWORD - 1)) : 0;
}

long WriteOnce(HANDLE line, const void* bytes, DWORD count, DWORD limitMs) {
  auto transfer = std::make_unique<LineTransfer>(count);
  if (!transfer->event) return -1;
  std::memcpy(transfer->bytes.data(), bytes, count);
  DWORD done = 0;
  if (WriteFile(line, transfer->bytes.data(), count, &done, &transfer->overlapped))
    return static_cast<long>(done);
  if (GetLastError() == ERROR_TIMEOUT) return static_cast<long>(done);
  if (GetLastError() != ERROR_IO_PENDING) return -1;
  if (WaitForSingleObject(transfer->event.get(), limitMs) != WAIT_OBJECT_0 &&
      !EndCancelled(line, transfer))
    return 0;
  return Moved(line, *transfer);
}

LineReader::LineReader(HANDLE line, DWORD readSize) : line_(line), readSize_(readSize) {}

LineReader::~LineReader() {
  if (pending_) EndCancelled(line_, pending_);
}

bool LineReader::Start() {
  auto transfer = std::make_unique<LineTransfer>(readSize_);
  if (!transfer->event) return false;
  DWORD done = 0;
  if (ReadFile(line_, transfer->bytes.data(), readSize_, &done, &transfer->overlapped) ||
      GetLastError() == ERROR_IO_PENDING) {
    pending_ = std::move(transfer);
    return true;
  }
  return GetLastError() == ERROR_TIMEOUT;  // Wine's word for "nothing there"
}

long LineReader::Read(void* buffer, DWORD count, DWORD limitMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  while (ahead_.empty()) {
    const DWORD left = RemainingMs(deadline);
    if (!pending_ && !Start()) return -1;
    if (pending_) {
      // Past the limit the read stays pending for the next call, never cancelled.
      if (WaitForSingleObject(pending_->event.get(), left) != WAIT_OBJECT_0) return 0;
      const long moved = Moved(line_, *pending_);
      if (moved > 0) ahead_.assign(pending_->bytes.data(), static_cast<std::size_t>(moved));
      pending_.reset();
      if (moved < 0) return -1;
      if (moved > 0) break;
    }
    if (left == 0) return 0;
    Sleep(std::min(kReadPollMs, left));
  }
  const std::size_t taken = std::min<std::size_t>(count, ahead_.size());
  std::memcpy(buffer, ahead_.data(), taken);
  ahead_.erase(0, taken);
  return static_cast<long>(taken);
}

void LineReader::Discard() {
  PurgeComm(line_, PURGE_RXCLEAR | PURGE_TXCLEAR);
  ahead_.clear();
  std::string chunk(64 * 1024, '\0');
  const auto end = Clock::now() + std::chrono::seconds(10);
  // Until nothing came for a while: the relay between the two ends may still be passing bytes.
  int quietReads = 0;
  while (quietReads < 3 && Clock::now() < end) {
    const long n = Read(chunk.data(), static_cast<DWORD>(chunk.size()), 100);
    quietReads = n > 0 ? 0 : quietReads + 1;
  }
}

std::unique_ptr<PeerDevice> PeerDevice::Open(const std::string& path, std::string* error) {
  HANDLE line = OpenPeerLine(path, error);
  if (line == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<PeerDevice>(new PeerDevice(line));
}

bool PeerDevice::Write(std::string_view bytes) {
  const auto end = Clock::now() + std::chrono::seconds(30);
  std::size_t sent = 0;
  while (sent < bytes.size() && Clock::now() < end) {
    const long n =
        WriteOnce(line_.get(), bytes.data() + sent, static_cast<DWORD>(bytes.size() - sent), 10000);
    if (n < 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return sent == bytes.size();
}

std::string PeerDevice::Read(std::size_t count, std::chrono::milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  std::string received;
  std::string chunk(64 * 1024, '\0');
  while (received.size() < count && Clock::now() < end) {
    const auto want = static_cast<DWORD>(std::min(chunk.size(), count - received.size()));
    const long n = reader_.Read(chunk.data(), want, 500);
    if (n < 0) break;
    received.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return received;
}

}  // namespace test_support
