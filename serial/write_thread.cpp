// The send worker's body: take a request, write it whole, release its block; when the queue is
// found empty, say so once per drained run and sleep until input or the stop request.
//
// Threads: runs on the worker thread only; see write_thread.h for what it shares.
#include "serial/write_thread.h"

#include <algorithm>
#include <optional>

#include "platform/wait.h"
#include "serial/block_pool.h"

namespace serial {
namespace {

// The most one Write call is given, so that any request length fits the device's 32-bit count.
constexpr std::size_t kMaxWritePiece = std::size_t{1} << 30;

}  // namespace

TWriteThread::~TWriteThread() {
  Join();
}

void TWriteThread::DropRequest(const platform::Message& message) {
  if (message.message == COMM_WRITE_REQUEST)
    serial::FreeBlock(reinterpret_cast<char*>(message.lParam));
}

void TWriteThread::Execute() {
  MessageQueue->AttachToCurrentThread();
  try {
    platform::Outcome eventFailure;
    if (std::optional<platform::Event> writeEvent = platform::Event::Create(true, &eventFailure)) {
      platform::AsyncRecord record(*writeEvent);
      ServeUntilStop(record);  // leaves no write pending, also when it throws
    } else {
      RequestHangup(eventFailure);
    }
  } catch (...) {
    // Out of memory: end as on any failure, with the steps below.
    RequestHangup(platform::Outcome::OutOfMemory());
  }
  // Requests still queued are never written; their blocks are released here, and from now on
  // SendData is refused.
  MessageQueue->Close(DropRequest);
  CommHandle->Purge(platform::kPurgeTxAbort | platform::kPurgeTxClear);
  MarkEmpty();
}

void TWriteThread::ServeUntilStop(platform::AsyncRecord& record) {
  bool announceEmpty = true;
  for (;;) {
    platform::Message message;
    if (!MessageQueue->Take(message)) {
      MarkEmpty();
      if (announceEmpty && !NotifyWindow.Post(COMM_SEND_EMPTY, 0, 0)) {
        RequestHangup(platform::Outcome::OutOfMemory());
        return;
      }
      announceEmpty = false;
      switch (MessageQueue->WaitForInputOr(*CloseEvent)) {
        case platform::ThreadMessageQueue::WaitResult::EventSet:
          return;
        case platform::ThreadMessageQueue::WaitResult::InputArrived:
          continue;
        default:
          RequestHangup(std::nullopt);  // the queue's wait tells no reason
          return;
      }
    }

    if (message.message != COMM_WRITE_REQUEST) {
      if (CloseSignalled()) return;
      continue;  // not ours: dropped, and no reason to announce anything
    }
    serial::UniqueBlock block(reinterpret_cast<char*>(message.lParam));
    if (CloseSignalled()) return;  // released unsent
    ++requestNumber_;
    if (Dropped()) {
      CountGone(message.wParam);
      announceEmpty = true;
      continue;
    }

    bool pending = false;
    bool written = false;
    try {
      written = WriteAll(record, block.get(), message.wParam, pending);
    } catch (...) {
      // Out of memory in the wait: end as on any failure.
      RequestHangup(platform::Outcome::OutOfMemory());
    }
    if (pending) EndPendingWrite(record);  // before the block it reads goes
    block.reset();
    if (!written) return;
    announceEmpty = true;
  }
}

bool TWriteThread::WriteAll(platform::AsyncRecord& record, const char* block, std::size_t count,
                            bool& pending) {
  platform::Event* const waitList[] = {CloseEvent, &record.event()};
  std::size_t offset = 0;
  std::size_t remaining = count;
  do {
    if (Dropped()) break;
    const auto piece = static_cast<std::uint32_t>(std::min(remaining, kMaxWritePiece));
    std::uint32_t written = 0;
    platform::Outcome outcome = CommHandle->Write(block + offset, piece, written, record);
    if (outcome.status == platform::Status::Pending) {
      pending = true;
      // A clear made between the check above and the write's start found no write to end; its
      // mark is seen here, so the write is ended as the clear would have ended it. Otherwise it
      // would wait for the line to carry a piece the user has dropped.
      if (Dropped()) CommHandle->Purge(platform::kPurgeTxAbort);
      const platform::WaitResult woke = platform::WaitForAny(waitList);
      if (woke.signalled(0)) return false;  // stop: the caller ends the write
      if (!woke.signalled(1)) {
        RequestHangup(woke.kind == platform::WaitResult::Kind::Failed
                          ? std::optional<platform::Outcome>(woke.failure)
                          : std::nullopt);
        return false;
      }
      outcome = CommHandle->GetResult(record, written, true);
      pending = false;
    }
    written = std::min(written, piece);  // a device never takes more than it was given
    if (!outcome.ok()) {
      // A write that the owner's clear ended is no failure: the rest of it is dropped.
      if (outcome.status == platform::Status::Aborted && !CloseSignalled() && Dropped()) {
        CountGone(written);
        remaining -= written;
        break;
      }
      if (!EndsQuietly(outcome)) RequestHangup(outcome);
      return false;
    }
    // A write that took nothing (a write time-out) is tried again; only a stop ends that.
    if (written == 0 && piece != 0 && CloseSignalled()) return false;
    remaining -= written;
    offset += written;
    CountGone(written);
  } while (remaining != 0);
  CountGone(remaining);  // what a clear dropped
  return true;
}

bool TWriteThread::Dropped() const {
  // Sequentially consistent, as is the owner's store before its purge and the device's
  // numbering of a pending write: either the purge sees the write or this sees the mark.
  return DropRequestsThrough &&
         DropRequestsThrough->load(std::memory_order_seq_cst) >= requestNumber_;
}

void TWriteThread::CountGone(std::size_t bytes) const {
  if (BytesWritten && bytes != 0) BytesWritten->fetch_add(bytes, std::memory_order_release);
}

void TWriteThread::EndPendingWrite(platform::AsyncRecord& record) {
  CommHandle->Purge(platform::kPurgeTxAbort | platform::kPurgeTxClear);
  CollectCancelled(record);
}

void TWriteThread::MarkEmpty() {
  if (SendEmptyFlag) SendEmptyFlag->store(true, std::memory_order_relaxed);
}

}  // namespace serial
