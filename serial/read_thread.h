// The receive worker: waits on an open port for bytes and line events and posts each to the
// component's notification window. It never calls the component; the component frees it after
// it has ended.
//
// Threads: the public fields (here and in TCommWorker) are written by the owner before Resume()
// and only read afterwards by the worker. Everything the body makes (buffer, records, events:
// RunState) lives on its own stack and is released only after every operation that can write
// into it has ended and been collected.
#pragma once

#include <cstdint>
#include <functional>

#include "serial/comm_types.h"
#include "serial/comm_worker.h"

namespace serial {

class TReadThread : public TCommWorker {
 public:
  TReadThread() = default;
  ~TReadThread() override;

  Word ReadBufferSize = 2048;
  Word ReadLength = 1;
  // When each read completed, for the chunk's block (received_block.h); the system's clock when
  // empty. Set before Resume like the fields above, called on the worker only.
  std::function<std::int64_t()> Clock;

 protected:
  void Execute() override;

 private:
  struct RunState;  // the buffer, records, events and counts of one run

  bool SetUp(RunState& run);
  void ServeUntilStop(RunState& run);
  bool ArmStatusWait(RunState& run);
  bool ReadUntilPending(RunState& run);
  bool FinishRead(RunState& run);
  bool DecodeLineEvents(RunState& run, bool collect);
  bool DeliverBytes(const char* buffer, std::uint32_t count);
  bool Post(std::uint32_t message, std::intptr_t lParam);
  void StopWatchingLineEvents(RunState& run);
  void CollectPending(RunState& run);
  void WakeOwner();

  // Data notices posted since the owner was last woken (this thread's alone).
  std::uint32_t UnwokenPosts = 0;
};

}  // namespace serial
