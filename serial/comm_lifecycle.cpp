// TComm's port lifecycle: opening (device, queues, settings, stop event, both workers), closing
// (stop both workers, then release what they used) and queueing bytes for the send worker.
//
// Threads: everything here runs on the owner thread (see comm.h). The workers get copies of the
// device pointer, the stop event and the window's target; ClosePort releases those only after
// both workers have ended.
#include <cstring>
#include <new>
#include <optional>
#include <system_error>

#include "serial/block_pool.h"
#include "serial/comm.h"
#include "serial/undo_on_failure.h"

namespace serial {
namespace {

constexpr std::uint32_t kDriverQueueSize = 4096;
// How long a stop waits for a worker before it raises the (unconsulted) terminate flag; the
// release that follows still waits for the end.
constexpr std::uint32_t kWorkerStopWaitMs = 10000;

}  // namespace

void TComm::FailOpen(const char* reason, const platform::Outcome& why) {
  PortOpenError_ = reason;
  PortOpenSystemError_ = why.ok() ? std::string() : why.Message();
  PortOpenFailure_ = why;
  ModemLines_.reset();  // read before the open failed at a later step
  ModemLinesAnswer_ = platform::Outcome::Of(platform::Status::InvalidHandle);
}

void TComm::ForgetLastAnswers() {
  // What the last open or close was told by the device belongs to it alone.
  PortOpenError_.clear();
  PortOpenSystemError_.clear();
  PortOpenFailure_ = {};
  LineSettingsRefusal_ = {};
}

void TComm::OpenPort() {
  ForgetLastAnswers();
  if (CommHandle) {
    PortOpenError_ = "This serial port already opened";
    return;
  }
  HangupNote.Clear();  // no worker runs now: the note is the new open's

  platform::OpenResult opened = Platform_.OpenDevice(CommName_);
  if (!opened.device) {
    FailOpen("Error opening serial port", opened.failure);
    return;
  }
  if (!opened.device->IsCharacterDevice()) {
    FailOpen("File handle is not a comm handle ", platform::Outcome::Success());
    return;  // the device closes with `opened`
  }
  const platform::Outcome queues = opened.device->SetupQueues(kDriverQueueSize, kDriverQueueSize);
  if (!queues.ok()) {
    opened.device.reset();
    FailOpen("Cannot setup comm buffer", queues);
    throw ECommsError("Cannot setup comm buffer");
  }

  CommHandle = std::move(opened.device);
  UndoOnFailure releaseDevice([this] { CommHandle.reset(); });
  CommHandle->Purge(platform::kPurgeTxAbort | platform::kPurgeRxAbort | platform::kPurgeTxClear |
                    platform::kPurgeRxClear);
  SendEmptyFlag = true;
  ApplyTimeouts();
  ApplyLineSettings();
  LookAtModemLines();

  platform::Outcome failure;
  std::optional<platform::Event> closeEvent = platform::Event::Create(false, &failure);
  if (!closeEvent) {
    FailOpen("Unable to create event", failure);
    return;
  }
  CloseEvent = std::make_unique<platform::Event>(std::move(*closeEvent));
  UndoOnFailure releaseCloseEvent([this] { CloseEvent.reset(); });

  try {
    ReceiveWorker = std::make_unique<TReadThread>();
  } catch (const std::system_error& error) {
    FailOpen("Unable to create read thread",
             platform::Outcome::Of(platform::Status::Failed, error.code().value()));
    return;
  } catch (...) {
    FailOpen("Unable to create read thread", platform::Outcome::Success());
    return;
  }
  UndoOnFailure stopReceiveWorker([this] { StopReceiveWorker(); });  // never started: at once
  ReceiveWorker->CommHandle = CommHandle.get();
  ReceiveWorker->CloseEvent = CloseEvent.get();
  ReceiveWorker->NotifyWindow = NotifyWindow_->target();
  ReceiveWorker->HangupNote = &HangupNote;
  ReceiveWorker->ReadBufferSize = InBufferSize_;
  ReceiveWorker->ReadLength = InputLen_;
  ReceiveWorker->Clock = Platform_.ReceiveClock;
  // Watched only where they could be read: a device without them is never asked again.
  ReceiveWorker->ModemLines = ModemLines_;
  ReceiveWorker->SetPriority(platform::ThreadPriority::Highest);

  platform::Outcome writeFailure;
  UndoOnFailure releaseSendQueue([this] { SendQueue.reset(); });
  try {
    SendQueue = platform::ThreadMessageQueue::Create(&writeFailure);
    if (SendQueue) SendWorker = std::make_unique<TWriteThread>();
  } catch (const std::system_error& error) {
    writeFailure = platform::Outcome::Of(platform::Status::Failed, error.code().value());
  } catch (...) {
    writeFailure = platform::Outcome::Of(platform::Status::Failed);
  }
  if (!SendWorker) {
    FailOpen("Unable to create write thread", writeFailure);
    return;
  }
  SendWorker->CommHandle = CommHandle.get();
  SendWorker->CloseEvent = CloseEvent.get();
  SendWorker->NotifyWindow = NotifyWindow_->target();
  SendWorker->HangupNote = &HangupNote;
  SendWorker->SendEmptyFlag = &SendEmptyFlag;
  SendWorker->BytesWritten = &BytesWritten;
  SendWorker->DropRequestsThrough = &DropRequestsThrough;
  SendWorker->MessageQueue = SendQueue;
  SendWorker->SetPriority(platform::ThreadPriority::AboveNormal);

  releaseSendQueue.Keep();
  stopReceiveWorker.Keep();
  releaseCloseEvent.Keep();
  releaseDevice.Keep();
  ReceiveWorker->Resume();
  SendWorker->Resume();
}

std::optional<platform::Outcome> TComm::HangupReason() const {
  return HangupNote.Read();
}

void TComm::ClosePort() {
  ForgetLastAnswers();
  if (!CommHandle) return;
  ReleaseBreak();
  StopReceiveWorker();
  StopSendWorker();
  MarkOpenEnded();
  CloseEvent.reset();
  CommHandle.reset();
  ModemLines_.reset();
  ModemLinesAnswer_ = platform::Outcome::Of(platform::Status::InvalidHandle);
}

void TComm::MarkOpenEnded() noexcept {
  // Both workers have ended, so every notice of theirs is queued already, and the queue is first
  // in first out: the window's mark stands behind the last of them.
  try {
    NotifyWindow_->PostMark();
  } catch (...) {
    // Out of memory for the queue: as a refused mark.
  }
  // A mark that could not be queued leaves this close uncounted: the ended open's notices that
  // still wait are then taken as the next open's, as they were before there were marks. That
  // is the whole cost: the mark owns nothing, and the window counts only the marks it queued,
  // each passed once by delivery.
}

void TComm::StopReceiveWorker() {
  if (!ReceiveWorker) return;
  if (ReceiveWorker->Resumed()) {
    CloseEvent->Set();
    CommHandle->Purge(platform::kPurgeRxAbort | platform::kPurgeRxClear);
    if (!ReceiveWorker->WaitFor(kWorkerStopWaitMs)) ReceiveWorker->Terminate();
  }
  ReceiveWorker.reset();  // waits for the end; a worker never started ends without running
}

void TComm::StopSendWorker() {
  if (!SendWorker) return;
  if (SendWorker->Resumed()) {
    CloseEvent->Set();
    CommHandle->Purge(platform::kPurgeTxAbort | platform::kPurgeTxClear);
    SendEmptyFlag = true;
    if (!SendWorker->WaitFor(kWorkerStopWaitMs)) SendWorker->Terminate();
  }
  SendWorker.reset();
  // The worker closed its queue as it ended; closing again releases anything that a worker that
  // never ran left in it.
  if (SendQueue) SendQueue->Close(TWriteThread::DropRequest);
  SendQueue.reset();
  // No worker runs now: what it never wrote went with its queue.
  BytesQueued = 0;
  BytesWritten.store(0, std::memory_order_relaxed);
  RequestsQueued = 0;
  DropRequestsThrough.store(0, std::memory_order_relaxed);
}

bool TComm::SendData(const char* Data, std::size_t Length) {
  if (!SendWorker || Length == 0 || Data == nullptr) return false;
  if (Length == SIZE_MAX) return false;  // no room for the terminating zero
  serial::UniqueBlock block(serial::AllocateBlock(Length + 1));
  if (!block) return false;
  std::memcpy(block.get(), Data, Length);
  const platform::Message request{COMM_WRITE_REQUEST, Length,
                                  reinterpret_cast<std::intptr_t>(block.get())};
  if (!SendQueue->Post(request)) return false;  // the block is still ours and goes here
  block.release();                              // the send worker owns it now
  SendEmptyFlag = false;
  BytesQueued += Length;
  ++RequestsQueued;
  return true;
}

void TComm::ClearSendQueue() {
  if (!SendWorker) return;
  // First the mark, so that a request the worker takes from now on is dropped, then the write
  // under way and what the device still holds. A write that starts meanwhile escapes the purge;
  // the worker sees the mark then and ends it itself (seq_cst makes one of the two certain).
  DropRequestsThrough.store(RequestsQueued, std::memory_order_seq_cst);
  CommHandle->Purge(platform::kPurgeTxAbort | platform::kPurgeTxClear);
}

std::size_t TComm::SendQueueBytes() const {
  if (!SendWorker) return 0;
  // The worker only counts bytes that were queued before, and this thread did the queueing.
  const std::uint64_t written = BytesWritten.load(std::memory_order_acquire);
  return written >= BytesQueued ? 0 : static_cast<std::size_t>(BytesQueued - written);
}

void TComm::SetPortOpen(bool Value) {
  if (Value)
    OpenPort();
  else
    ClosePort();
}

void TComm::SetOutput(std::string Value) {
  Output_ = std::move(Value);
  SendData(Output_.data(), Output_.size());
}

}  // namespace serial
