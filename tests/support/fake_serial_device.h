// A scripted serial device for what a pseudo-terminal cannot show: line errors and modem events,
// partial and empty writes, refused settings and failures of every operation.
//
// The component that opens it owns the device (FakeSerialDevice); the test keeps the FakeLine
// behind it, which outlives the device, so it can script before the open, play the far end while
// the port is open and inspect what happened after the close. It needs nothing but the platform
// layer's interface, so engine and window tests alike can put it behind TComm (OpenerFor). Pending
// operations are completed from the test thread: the line stores the result and sets the record's
// event, as a driver would.
//
// Threads: every member of FakeLine is guarded by mutex_; the workers (read and write side), the
// owner and the test thread all call in. changed_ is notified on every change, so the test can
// wait for a state with a deadline instead of sleeping.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial_device.h"

namespace test_support {

using namespace std::chrono_literals;

class FakeLine {
 public:
  // What a Write call was offered, in call order.
  struct WriteCall {
    std::string offered;
  };
  // An outcome to give at once, in place of the default behaviour, for the next call.
  struct ReadStep {
    platform::Outcome outcome;  // Ok: `data` is read at once; Pending: goes pending
    std::string data;
  };
  struct LineStep {
    platform::Outcome outcome;  // Ok: `mask` happened already; Pending: goes pending
    std::uint32_t mask = 0;
  };
  struct WriteStep {
    platform::Outcome outcome;  // Ok: takes at most `limit` bytes at once; Pending: goes pending
    std::uint32_t limit = 0xFFFFFFFFu;
    // The call waits inside the device, before it starts, until ReleaseHeldWrite: what another
    // thread does just before a write starts.
    bool held = false;
  };

  // Set-up, normally before the open.
  void SetCharacterDevice(bool value);
  void SetSetupQueuesOutcome(platform::Outcome value);
  void SetLineStateOnDevice(const platform::LineState& state);
  void SetGetLineStateOutcome(platform::Outcome value);
  // How the device answers each SetLineState: a refusal leaves the device's state as it was,
  // as a driver does. Without a rule every state is taken.
  void SetLineStateRule(std::function<platform::Outcome(const platform::LineState&)> rule);
  // How a device that sets each part on its own answers (a network port's server): the rule
  // may change the state it is given (what the server set otherwise), which the device then
  // holds whatever the answer.
  void SetPerPartLineStateRule(std::function<platform::Outcome(platform::LineState&)> rule);
  void SetEventMaskOutcome(platform::Outcome value);
  void SetClearErrors(platform::Outcome outcome, std::uint32_t errors);
  // true: every write without a scripted step goes pending until CompleteWrite.
  void SetWritesPend(bool value);
  // The far end's modem lines (kModem* bits); nothing: the device has none and answers
  // GetModemLines and SetControlLine NotSupported (as a pseudo-terminal does; a break it takes).
  // That is the default.
  void SetModemLines(std::optional<std::uint32_t> lines);
  // Makes GetModemLines, or SetControlLine and SetBreak, answer this instead (Ok: as usual).
  void SetModemLinesOutcome(platform::Outcome value);
  void SetControlOutcome(platform::Outcome value);
  void ScriptRead(ReadStep step);
  void ScriptLineWait(LineStep step);
  void ScriptWrite(WriteStep step);

  // Playing the far end. Bytes go into a pending read (as many as it asked for) or wait in the
  // input queue for the next Read.
  void Receive(const std::string& bytes);
  // The next three wait (up to the deadline) for the operation to be pending; false if it never
  // was.
  bool FinishPendingRead(platform::Outcome outcome, const std::string& bytes = {});
  bool RaiseLineEvent(std::uint32_t mask, platform::Outcome outcome = {});
  bool CompleteWrite(std::uint32_t accepted, platform::Outcome outcome = {});
  // Lets a held write call go on (see WriteStep::held).
  void ReleaseHeldWrite();

  // Waits, up to the deadline, until `ready` holds for the line (called under the lock).
  bool WaitUntil(const std::function<bool(const FakeLine&)>& ready,
                 std::chrono::milliseconds deadline = 10s);

  // Observations; all thread-safe copies.
  std::string Written() const;
  std::vector<WriteCall> WriteCalls() const;
  std::vector<std::uint32_t> ReadCounts() const;  // what each Read asked for
  std::vector<platform::LineState> LineStatesSet() const;
  platform::LineState DeviceLineState() const;  // what the device runs at now
  std::vector<platform::Timeouts> TimeoutsSet() const;
  std::vector<std::string> Calls() const;  // names of the owner-side calls, in order
  std::vector<std::uint32_t> Purges() const;
  // The DTR, RTS and break calls that reached the device, in order: "DTR on", "RTS off",
  // "Break on", ...; also those the device refused.
  std::vector<std::string> ControlCalls() const;
  int ModemLineLooks() const;  // GetModemLines calls
  int Opens() const;
  bool DeviceOpen() const;
  // Operations that were started and never collected when the device was closed.
  int UncollectedAtClose() const;
  // GetResult calls for a record with nothing started on it.
  int StrayResults() const;
  bool ReadPending() const;
  bool LineWaitPending() const;
  bool WritePending() const;

  // Unlocked views for WaitUntil predicates.
  bool ReadPendingLocked() const { return read_.active && !read_.done; }
  bool LineWaitPendingLocked() const { return line_.active && !line_.done; }
  bool WritePendingLocked() const { return write_.active && !write_.done; }
  bool WriteHeldLocked() const { return writeHeld_; }
  const std::vector<std::uint32_t>& PurgesLocked() const { return purges_; }
  std::size_t WrittenSizeLocked() const { return written_.size(); }
  std::size_t WriteCallCountLocked() const { return writeCalls_.size(); }
  std::size_t ReadCallCountLocked() const { return readCounts_.size(); }
  int ModemLineLooksLocked() const { return modemLineLooks_; }

 private:
  friend class FakeSerialDevice;

  struct Operation {
    platform::AsyncRecord* record = nullptr;
    bool active = false;  // started and not yet collected
    bool done = false;    // ended; GetResult collects it
    platform::Outcome result;
    std::uint32_t bytes = 0;
    void* readBuffer = nullptr;
    const char* writeData = nullptr;
    std::uint32_t count = 0;
    std::uint32_t* mask = nullptr;
  };

  void Start(Operation& op, platform::AsyncRecord& record);
  void Finish(Operation& op, platform::Outcome outcome, std::uint32_t bytes);
  void FillRead(std::uint32_t& bytes);  // from input_ into read_, at most read_.count
  Operation* Find(platform::AsyncRecord& record);
  bool WaitLocked(std::unique_lock<std::mutex>& lock,
                  const std::function<bool(const FakeLine&)>& ready,
                  std::chrono::milliseconds deadline);

  mutable std::mutex mutex_;
  std::condition_variable changed_;

  bool characterDevice_ = true;
  platform::Outcome setupQueues_;
  std::function<platform::Outcome(const platform::LineState&)> lineStateRule_;
  std::function<platform::Outcome(platform::LineState&)> perPartLineStateRule_;
  platform::LineState deviceState_{28, 9600, 1, 0, 2048, 512, 8, 0, 0, 0x11, 0x13, 0, 0, 0, 0};
  platform::Outcome getLineState_;
  platform::Outcome eventMask_;
  platform::Outcome clearErrors_;
  std::uint32_t errors_ = 0;
  bool writesPend_ = false;
  bool writeHeld_ = false;
  std::deque<ReadStep> readScript_;
  std::deque<LineStep> lineScript_;
  std::deque<WriteStep> writeScript_;
  std::string input_;
  std::optional<std::uint32_t> modemLines_;
  platform::Outcome modemLinesOutcome_;
  platform::Outcome controlOutcome_;
  std::vector<std::string> controlCalls_;
  int modemLineLooks_ = 0;

  Operation read_, line_, write_;
  std::string written_;
  std::vector<WriteCall> writeCalls_;
  std::vector<std::uint32_t> readCounts_;
  std::vector<platform::LineState> lineStates_;
  std::vector<platform::Timeouts> timeouts_;
  std::vector<std::string> calls_;
  std::vector<std::uint32_t> purges_;
  int opens_ = 0;
  bool open_ = false;
  int uncollectedAtClose_ = 0;
  int strayResults_ = 0;
};

class FakeSerialDevice : public platform::SerialDevice {
 public:
  explicit FakeSerialDevice(std::shared_ptr<FakeLine> line);
  ~FakeSerialDevice() override;

  bool IsCharacterDevice() override;
  platform::Outcome SetupQueues(std::uint32_t inputSize, std::uint32_t outputSize) override;
  platform::Outcome GetLineState(platform::LineState& state) override;
  platform::Outcome SetLineState(const platform::LineState& state) override;
  platform::Outcome SetTimeouts(const platform::Timeouts& timeouts) override;
  platform::Outcome Purge(std::uint32_t flags) override;
  platform::Outcome SetEventMask(std::uint32_t mask) override;
  platform::Outcome Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead,
                         platform::AsyncRecord& record) override;
  platform::Outcome Write(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                          platform::AsyncRecord& record) override;
  platform::Outcome WaitLineEvent(std::uint32_t& eventMask, platform::AsyncRecord& record) override;
  platform::Outcome GetResult(platform::AsyncRecord& record, std::uint32_t& bytes,
                              bool wait) override;
  platform::Outcome Cancel(platform::AsyncRecord& record) override;
  platform::Outcome ClearErrors(std::uint32_t& errors) override;
  platform::Outcome GetModemLines(std::uint32_t& lines) override;
  platform::Outcome SetControlLine(platform::ControlLine line, bool on) override;
  platform::Outcome SetBreak(bool on) override;

 private:
  platform::Outcome Control(std::string call, bool needsModemLines);

  std::shared_ptr<FakeLine> line_;
};

// An opener for TCommPlatform::OpenDevice that hands out devices on this line.
std::function<platform::OpenResult(std::string_view)> OpenerFor(std::shared_ptr<FakeLine> line);

}  // namespace test_support
