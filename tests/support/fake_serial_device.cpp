/*
 * Plays a serial port in memory, so that code using asynchronous device calls can be driven step
 * by step from a test. FakeSerialDevice answers the calls, while FakeLine holds what they share:
 * scripts, input, accepted output, call records and one slot each for a read, a line wait and a
 * write. A Pending answer starts a slot; the far-end methods, Purge or Cancel finish it, and
 * GetResult collects it. One mutex guards this state and one condition variable wakes whoever
 * waits for a change. The line can outlive the device, so records stay readable after a close and
 * carry over to the next open.
 */
#include "tests/support/fake_serial_device.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace test_support {

using platform::Outcome;
using platform::Status;

// --- set-up -------------------------------------------------------------------------------

void FakeLine::SetCharacterDevice(bool value) {
  std::lock_guard lock(mutex_);
  characterDevice_ = value;
}
void FakeLine::SetSetupQueuesOutcome(Outcome value) {
  std::lock_guard lock(mutex_);
  setupQueues_ = value;
}
// Puts the state on the device directly: no rule is asked and nothing is added to the list that
// LineStatesSet returns.
void FakeLine::SetLineStateOnDevice(const platform::LineState& state) {
  std::lock_guard lock(mutex_);
  deviceState_ = state;
}
void FakeLine::SetLineStateRule(std::function<Outcome(const platform::LineState&)> rule) {
  std::lock_guard lock(mutex_);
  lineStateRule_ = std::move(rule);
}

// Takes precedence over the plain rule while set. The rule gets a state it may alter, and what it
// leaves there becomes the device's state even if its answer is a failure.
void FakeLine::SetPerPartLineStateRule(std::function<Outcome(platform::LineState&)> rule) {
  std::lock_guard lock(mutex_);
  perPartLineStateRule_ = std::move(rule);
}

void FakeLine::SetGetLineStateOutcome(Outcome value) {
  std::lock_guard lock(mutex_);
  getLineState_ = value;
}
void FakeLine::SetEventMaskOutcome(Outcome value) {
  std::lock_guard lock(mutex_);
  eventMask_ = value;
}
void FakeLine::SetClearErrors(Outcome outcome, std::uint32_t errors) {
  std::lock_guard lock(mutex_);
  clearErrors_ = outcome;
  errors_ = errors;
}
// Sets the answer only for writes that find the write script empty; a scripted step overrides it.
void FakeLine::SetWritesPend(bool value) {
  std::lock_guard lock(mutex_);
  writesPend_ = value;
}
// An empty optional makes a line without modem lines: GetModemLines, and the control calls that
// need such lines, then answer NotSupported.
void FakeLine::SetModemLines(std::optional<std::uint32_t> lines) {
  std::lock_guard lock(mutex_);
  modemLines_ = lines;
  changed_.notify_all();
}
void FakeLine::SetModemLinesOutcome(Outcome value) {
  std::lock_guard lock(mutex_);
  modemLinesOutcome_ = value;
}
void FakeLine::SetControlOutcome(Outcome value) {
  std::lock_guard lock(mutex_);
  controlOutcome_ = value;
}
// Steps are used up front first, one per Read call, and come before anything waiting in the input.
void FakeLine::ScriptRead(ReadStep step) {
  std::lock_guard lock(mutex_);
  readScript_.push_back(std::move(step));
}
void FakeLine::ScriptLineWait(LineStep step) {
  std::lock_guard lock(mutex_);
  lineScript_.push_back(step);
}
void FakeLine::ScriptWrite(WriteStep step) {
  std::lock_guard lock(mutex_);
  writeScript_.push_back(step);
}

// --- the far end --------------------------------------------------------------------------

void FakeLine::Receive(const std::string& bytes) {
  std::lock_guard lock(mutex_);
  input_ += bytes;
  // A read can be pending while input already waits, because a scripted Pending step ignores the
  // input. The pending read takes at most its own count; the rest stays for later reads.
  if (ReadPendingLocked() && !input_.empty()) {
    std::uint32_t got = 0;
    FillRead(got);
    Finish(read_, Outcome::Success(), got);
  }
  changed_.notify_all();
}

bool FakeLine::FinishPendingRead(Outcome outcome, const std::string& bytes) {
  std::unique_lock lock(mutex_);
  if (!WaitLocked(
          lock, [](const FakeLine& l) { return l.ReadPendingLocked(); }, 10s))
    return false;
  // The bytes go ahead of input that already waits, so this read gets them first. With a failing
  // outcome nothing is copied: the read reports 0 bytes and these stay in the input for the next
  // one.
  input_.insert(0, bytes);
  std::uint32_t got = 0;
  if (outcome.ok()) FillRead(got);
  Finish(read_, outcome, got);
  return true;
}

bool FakeLine::RaiseLineEvent(std::uint32_t mask, Outcome outcome) {
  std::unique_lock lock(mutex_);
  if (!WaitLocked(
          lock, [](const FakeLine& l) { return l.LineWaitPendingLocked(); }, 10s))
    return false;
  *line_.mask = mask;
  // The mask has to be stored in the caller's variable before this, since finishing sets the event
  // that tells the caller to look.
  Finish(line_, outcome, 0);
  return true;
}

bool FakeLine::CompleteWrite(std::uint32_t accepted, Outcome outcome) {
  std::unique_lock lock(mutex_);
  if (!WaitLocked(
          lock, [](const FakeLine& l) { return l.WritePendingLocked(); }, 10s))
    return false;
  // Never takes more than was offered: accepting 6 of a 4-byte write counts as 4. Accepting 0 with
  // success is a completed write that took nothing, and a failure reports 0 whatever was asked.
  accepted = std::min(accepted, write_.count);
  if (outcome.ok()) written_.append(write_.writeData, accepted);
  Finish(write_, outcome, outcome.ok() ? accepted : 0);
  return true;
}

void FakeLine::ReleaseHeldWrite() {
  std::lock_guard lock(mutex_);
  writeHeld_ = false;
  changed_.notify_all();
}

bool FakeLine::WaitUntil(const std::function<bool(const FakeLine&)>& ready,
                         std::chrono::milliseconds deadline) {
  // The condition runs with the mutex held, so it must use the Locked queries. Calling Written()
  // or WritePending() from it would lock the same std::mutex twice.
  std::unique_lock lock(mutex_);
  return WaitLocked(lock, ready, deadline);
}

bool FakeLine::WaitLocked(std::unique_lock<std::mutex>& lock,
                          const std::function<bool(const FakeLine&)>& ready,
                          std::chrono::milliseconds deadline) {
  // The mutex is released while waiting, which lets device calls on other threads make the change.
  // The result is the condition's value at the end, so false means the deadline passed first.
  return changed_.wait_for(lock, deadline, [&] { return ready(*this); });
}

// --- observations -------------------------------------------------------------------------

std::string FakeLine::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}
std::vector<FakeLine::WriteCall> FakeLine::WriteCalls() const {
  std::lock_guard lock(mutex_);
  return writeCalls_;
}
std::vector<std::uint32_t> FakeLine::ReadCounts() const {
  std::lock_guard lock(mutex_);
  return readCounts_;
}
platform::LineState FakeLine::DeviceLineState() const {
  std::lock_guard lock(mutex_);
  return deviceState_;
}

std::vector<platform::LineState> FakeLine::LineStatesSet() const {
  std::lock_guard lock(mutex_);
  return lineStates_;
}
std::vector<platform::Timeouts> FakeLine::TimeoutsSet() const {
  std::lock_guard lock(mutex_);
  return timeouts_;
}
std::vector<std::string> FakeLine::ControlCalls() const {
  std::lock_guard lock(mutex_);
  return controlCalls_;
}

int FakeLine::ModemLineLooks() const {
  std::lock_guard lock(mutex_);
  return modemLineLooks_;
}

std::vector<std::string> FakeLine::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}
std::vector<std::uint32_t> FakeLine::Purges() const {
  std::lock_guard lock(mutex_);
  return purges_;
}
int FakeLine::Opens() const {
  std::lock_guard lock(mutex_);
  return opens_;
}
bool FakeLine::DeviceOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}
int FakeLine::UncollectedAtClose() const {
  std::lock_guard lock(mutex_);
  return uncollectedAtClose_;
}
int FakeLine::StrayResults() const {
  std::lock_guard lock(mutex_);
  return strayResults_;
}
bool FakeLine::ReadPending() const {
  std::lock_guard lock(mutex_);
  return ReadPendingLocked();
}
bool FakeLine::LineWaitPending() const {
  std::lock_guard lock(mutex_);
  return LineWaitPendingLocked();
}
bool FakeLine::WritePending() const {
  std::lock_guard lock(mutex_);
  return WritePendingLocked();
}

// --- operations (under the lock) ----------------------------------------------------------

void FakeLine::Start(Operation& op, platform::AsyncRecord& record) {
  // Wipes the whole slot, so callers must fill in the buffer, count or mask pointer after this
  // call, not before.
  op = Operation{};
  op.record = &record;
  op.active = true;
  record.event().Reset();  // as the system does when an operation starts
}

// Leaves the operation active: it is done but still counts as uncollected until GetResult takes
// it. Outcome and byte count are stored before the event is set, so a woken caller finds them
// ready.
void FakeLine::Finish(Operation& op, Outcome outcome, std::uint32_t bytes) {
  op.done = true;
  op.result = outcome;
  op.bytes = bytes;
  op.record->event().Set();
  changed_.notify_all();
}

// Needs the read slot's buffer and count set beforehand. With a count of 4 and "abcdef" waiting,
// it copies "abcd", reports 4 and leaves "ef".
void FakeLine::FillRead(std::uint32_t& bytes) {
  bytes = static_cast<std::uint32_t>(std::min<std::size_t>(read_.count, input_.size()));
  std::memcpy(read_.readBuffer, input_.data(), bytes);
  input_.erase(0, bytes);
}

// Records are matched by address, so a caller must pass the very record it started with. A
// collected operation is no longer active and is not found.
FakeLine::Operation* FakeLine::Find(platform::AsyncRecord& record) {
  for (Operation* op : {&read_, &line_, &write_})
    if (op->active && op->record == &record) return op;
  return nullptr;
}

// --- the device ---------------------------------------------------------------------------

FakeSerialDevice::FakeSerialDevice(std::shared_ptr<FakeLine> line) : line_(std::move(line)) {
  std::lock_guard lock(line_->mutex_);
  ++line_->opens_;
  line_->open_ = true;
  line_->changed_.notify_all();
}

FakeSerialDevice::~FakeSerialDevice() {
  std::lock_guard lock(line_->mutex_);
  // Counts operations that were started and never collected through GetResult, including those
  // already finished. The count must be taken before the slots are wiped below.
  for (const FakeLine::Operation* op : {&line_->read_, &line_->line_, &line_->write_})
    if (op->active) ++line_->uncollectedAtClose_;
  line_->read_ = line_->line_ = line_->write_ = FakeLine::Operation{};
  line_->open_ = false;
  line_->changed_.notify_all();
}

bool FakeSerialDevice::IsCharacterDevice() {
  std::lock_guard lock(line_->mutex_);
  return line_->characterDevice_;
}

// The sizes are ignored; only the call and the configured answer matter.
Outcome FakeSerialDevice::SetupQueues(std::uint32_t, std::uint32_t) {
  std::lock_guard lock(line_->mutex_);
  line_->calls_.push_back("SetupQueues");
  return line_->setupQueues_;
}

Outcome FakeSerialDevice::GetLineState(platform::LineState& state) {
  std::lock_guard lock(line_->mutex_);
  line_->calls_.push_back("GetLineState");
  if (line_->getLineState_.ok())
    state = line_->deviceState_;
  else
    state = platform::LineState{0xA5A5A5A5u, 0xA5A5A5A5u, 0xA5A5A5A5u, 0xA5A5, 0xA5A5, 0xA5A5,
                                0xA5,        0xA5,        0xA5,        '\xA5', '\xA5', '\xA5',
                                '\xA5',      '\xA5',      0xA5A5};  // what a failed read leaves is
                                                                    // garbage
  return line_->getLineState_;
}

Outcome FakeSerialDevice::SetLineState(const platform::LineState& state) {
  std::lock_guard lock(line_->mutex_);
  line_->calls_.push_back("SetLineState");
  line_->lineStates_.push_back(state);
  if (line_->perPartLineStateRule_) {
    platform::LineState held = state;
    // The rule works on a copy, so the recorded request above keeps what the caller asked for,
    // while the device state shows what was really taken over.
    const Outcome answer = line_->perPartLineStateRule_(held);
    line_->deviceState_ = held;
    line_->changed_.notify_all();
    return answer;
  }
  const Outcome answer = line_->lineStateRule_ ? line_->lineStateRule_(state) : Outcome::Success();
  // Here a refusal leaves the old state whole, unlike the per-part rule above.
  if (answer.ok()) line_->deviceState_ = state;
  line_->changed_.notify_all();
  return answer;
}

Outcome FakeSerialDevice::SetTimeouts(const platform::Timeouts& timeouts) {
  std::lock_guard lock(line_->mutex_);
  line_->calls_.push_back("SetTimeouts");
  line_->timeouts_.push_back(timeouts);
  line_->changed_.notify_all();
  return Outcome::Success();
}

Outcome FakeSerialDevice::Purge(std::uint32_t flags) {
  std::lock_guard lock(line_->mutex_);
  line_->calls_.push_back("Purge");
  line_->purges_.push_back(flags);
  // An aborted operation is only finished, not removed: its owner still has to collect the Aborted
  // result through GetResult.
  if ((flags & platform::kPurgeRxAbort) && line_->ReadPendingLocked())
    line_->Finish(line_->read_, Outcome::Of(Status::Aborted), 0);
  // A held write has not started its slot yet, so an abort that arrives during the hold finds
  // nothing to end and the write goes pending after its release.
  if ((flags & platform::kPurgeTxAbort) && line_->WritePendingLocked())
    line_->Finish(line_->write_, Outcome::Of(Status::Aborted), 0);
  if (flags & platform::kPurgeRxClear) line_->input_.clear();
  line_->changed_.notify_all();
  return Outcome::Success();
}

Outcome FakeSerialDevice::SetEventMask(std::uint32_t) {
  std::lock_guard lock(line_->mutex_);
  line_->calls_.push_back("SetEventMask");
  return line_->eventMask_;
}

Outcome FakeSerialDevice::Read(void* buffer, std::uint32_t count, std::uint32_t& bytesRead,
                               platform::AsyncRecord& record) {
  std::lock_guard lock(line_->mutex_);
  line_->readCounts_.push_back(count);
  // Waiters woken here cannot test their condition until this call gives up the mutex, so they
  // already see a read that is started further down.
  line_->changed_.notify_all();
  if (!line_->readScript_.empty()) {
    FakeLine::ReadStep step = std::move(line_->readScript_.front());
    line_->readScript_.pop_front();
    if (step.outcome.status == Status::Ok) {
      // Scripted data beyond the caller's count is dropped with the step; it does not move to the
      // input.
      bytesRead = static_cast<std::uint32_t>(std::min<std::size_t>(count, step.data.size()));
      std::memcpy(buffer, step.data.data(), bytesRead);
      return step.outcome;
    }
    // A failure returns at once with no slot started, so there is nothing to collect. A Pending
    // step falls through to the start below, even when input is waiting.
    if (step.outcome.status != Status::Pending) return step.outcome;
  } else if (!line_->input_.empty()) {
    // Lends the slot's fields to FillRead without starting an operation, so the caller has its
    // bytes at once and must not ask GetResult for them.
    line_->read_.readBuffer = buffer;
    line_->read_.count = count;
    line_->FillRead(bytesRead);
    return Outcome::Success();
  }
  line_->Start(line_->read_, record);
  line_->read_.readBuffer = buffer;
  line_->read_.count = count;
  return Outcome::Of(Status::Pending);
}

Outcome FakeSerialDevice::Write(const void* data, std::uint32_t count, std::uint32_t& bytesWritten,
                                platform::AsyncRecord& record) {
  std::unique_lock lock(line_->mutex_);
  const char* bytes = static_cast<const char*>(data);
  // Copies the offered bytes before the outcome is decided, so refused and partly taken writes are
  // recorded too, and a retry shows exactly where it resumed.
  line_->writeCalls_.push_back({std::string(bytes, count)});
  line_->changed_.notify_all();
  FakeLine::WriteStep step{line_->writesPend_ ? Outcome::Of(Status::Pending) : Outcome::Success()};
  if (!line_->writeScript_.empty()) {
    step = line_->writeScript_.front();
    line_->writeScript_.pop_front();
  }
  if (step.held) {
    line_->writeHeld_ = true;
    line_->changed_.notify_all();
    // Waiting gives up the mutex, so a Purge or another call can run between the caller's decision
    // to write and the start of the write. ReleaseHeldWrite ends the wait.
    line_->changed_.wait(lock, [this] { return !line_->writeHeld_; });
  }
  if (step.outcome.status == Status::Ok) {
    // A step's limit makes a partial write: with a limit of 3 in four steps, 10 bytes go out as 3,
    // 3, 3 and 1.
    bytesWritten = std::min(count, step.limit);
    line_->written_.append(bytes, bytesWritten);
    return step.outcome;
  }
  if (step.outcome.status != Status::Pending) return step.outcome;
  line_->Start(line_->write_, record);
  // Keeps the caller's pointer, not a copy. CompleteWrite reads from it later, so the caller's
  // buffer must live until the write has finished.
  line_->write_.writeData = bytes;
  line_->write_.count = count;
  return step.outcome;
}

Outcome FakeSerialDevice::WaitLineEvent(std::uint32_t& eventMask, platform::AsyncRecord& record) {
  std::lock_guard lock(line_->mutex_);
  line_->changed_.notify_all();
  if (!line_->lineScript_.empty()) {
    const FakeLine::LineStep step = line_->lineScript_.front();
    line_->lineScript_.pop_front();
    if (step.outcome.status == Status::Ok) eventMask = step.mask;
    if (step.outcome.status != Status::Pending) return step.outcome;
  }
  line_->Start(line_->line_, record);
  // The caller's variable is filled only when RaiseLineEvent finishes the wait, so it must stay
  // alive until then. An abort through Cancel leaves it untouched.
  line_->line_.mask = &eventMask;
  return Outcome::Of(Status::Pending);
}

Outcome FakeSerialDevice::GetResult(platform::AsyncRecord& record, std::uint32_t& bytes,
                                    bool wait) {
  std::unique_lock lock(line_->mutex_);
  FakeLine::Operation* op = line_->Find(record);
  // Reached for a record that was never started, was already collected, or whose call was answered
  // at once. The count lets a test show that no such request was made.
  if (!op) {
    ++line_->strayResults_;
    return Outcome::Of(Status::Failed, EINVAL);
  }
  if (!op->done) {
    // The operation stays active and the byte count is not written, so the caller can ask again.
    if (!wait) return Outcome::Of(Status::Incomplete);
    // The pointer stays good while the mutex is released, because the slots are members of the
    // line and are reused, not freed.
    line_->changed_.wait(lock, [op] { return op->done; });
  }
  // Ends the operation's life: a second request for the same record counts as stray, and the
  // destructor no longer counts it as uncollected.
  op->active = false;
  bytes = op->bytes;
  line_->changed_.notify_all();
  return op->result;
}

Outcome FakeSerialDevice::Cancel(platform::AsyncRecord& record) {
  std::lock_guard lock(line_->mutex_);
  FakeLine::Operation* op = line_->Find(record);
  // A finished operation keeps its result, so a cancel that comes too late does not turn a success
  // into Aborted. Either way the owner must still collect it.
  if (op && !op->done) line_->Finish(*op, Outcome::Of(Status::Aborted), 0);
  return Outcome::Success();
}

Outcome FakeSerialDevice::ClearErrors(std::uint32_t& errors) {
  std::lock_guard lock(line_->mutex_);
  line_->calls_.push_back("ClearErrors");
  // The error bits are handed over even when the configured outcome is a failure, and they are not
  // reset by the call.
  errors = line_->errors_;
  return line_->clearErrors_;
}

Outcome FakeSerialDevice::GetModemLines(std::uint32_t& lines) {
  std::lock_guard lock(line_->mutex_);
  ++line_->modemLineLooks_;
  line_->changed_.notify_all();
  lines = 0;
  // A configured failure wins over absent modem lines. In both cases the caller sees 0, set above.
  if (!line_->modemLinesOutcome_.ok()) return line_->modemLinesOutcome_;
  if (!line_->modemLines_) return Outcome::Of(Status::NotSupported, ENOTTY);
  lines = *line_->modemLines_;
  return Outcome::Success();
}

Outcome FakeSerialDevice::Control(std::string call, bool needsModemLines) {
  std::lock_guard lock(line_->mutex_);
  // Recorded before the outcome is looked at, so ControlCalls lists refused calls as well.
  line_->controlCalls_.push_back(std::move(call));
  line_->changed_.notify_all();
  if (!line_->controlOutcome_.ok()) return line_->controlOutcome_;
  if (needsModemLines && !line_->modemLines_) return Outcome::Of(Status::NotSupported, ENOTTY);
  return Outcome::Success();
}

Outcome FakeSerialDevice::SetControlLine(platform::ControlLine line, bool on) {
  return Control(
      std::string(line == platform::ControlLine::Dtr ? "DTR" : "RTS") + (on ? " on" : " off"),
      true);
}

Outcome FakeSerialDevice::SetBreak(bool on) {
  // A break needs no modem lines: a pseudo-terminal takes it too.
  return Control(on ? "Break on" : "Break off", false);
}

// The port name is ignored. The opener shares ownership of the line, and a reopened port gets a
// new device on the same line, with its scripts and written bytes as they were.
std::function<platform::OpenResult(std::string_view)> OpenerFor(std::shared_ptr<FakeLine> line) {
  return [line](std::string_view) {
    return platform::OpenResult{std::make_unique<FakeSerialDevice>(line), {}};
  };
}

}  // namespace test_support
