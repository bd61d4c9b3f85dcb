// The send worker: takes write requests from its own message queue, writes each completely in
// posting order, releases each block, and announces an empty queue.
//
// Threads: the public fields (here and in TCommWorker) are written by the owner before Resume()
// and only read afterwards by the worker, except *SendEmptyFlag, a one-byte flag that both write
// and nobody reads (atomic so that the two stores are well defined), and *BytesWritten, which
// only the worker adds to, after each write, and the owner reads (atomic for that), and
// *DropRequestsThrough, which only the owner stores (ClearSendQueue) and the worker reads before
// and during each write: requests numbered up to it are dropped, their bytes counted as gone;
// a write that went pending just after the owner's purge is ended by the worker itself.
// Both sides number the write requests in the queue's order, so no number crosses. MessageQueue is
// shared by design: the owner posts, the worker takes, waits and finally closes it. The write
// record and event live on the body's stack, and a block is released only after the write that
// reads it has ended.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/thread_message_queue.h"
#include "serial/comm_types.h"
#include "serial/comm_worker.h"

namespace serial {

class TWriteThread : public TCommWorker {
 public:
  TWriteThread() = default;
  ~TWriteThread() override;

  std::atomic<bool>* SendEmptyFlag = nullptr;
  std::atomic<std::uint64_t>* BytesWritten = nullptr;         // what left the queue, added up
  std::atomic<std::uint64_t>* DropRequestsThrough = nullptr;  // see above
  // The worker's own queue; the component posts COMM_WRITE_REQUEST to it.
  std::shared_ptr<platform::ThreadMessageQueue> MessageQueue;

  // Releases what a queued message owns (the block of a write request); for requests that are
  // never written.
  static void DropRequest(const platform::Message& message);

 protected:
  void Execute() override;

 private:
  void ServeUntilStop(platform::AsyncRecord& record);
  // pending is left true when the write was still running as WriteAll gave up on it.
  bool WriteAll(platform::AsyncRecord& record, const char* block, std::size_t count, bool& pending);
  // Whether the owner dropped the request being written (ClearSendQueue).
  bool Dropped() const;
  void CountGone(std::size_t bytes) const;
  std::uint64_t requestNumber_ = 0;  // the request being written, counted from 1 at each open
  void EndPendingWrite(platform::AsyncRecord& record);
  void MarkEmpty();
};

}  // namespace serial
