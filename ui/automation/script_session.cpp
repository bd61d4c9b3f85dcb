// Threads: see script_session.h.
#include "ui/automation/script_session.h"

#include <utility>

namespace ui {

// Runs one script on a thread of its own, which reports the outcome by calling Ended itself. The
// destructor requests the stop before joining, which wakes a waiting script; Calls is held by
// reference and must outlive the thread.
ScriptSession::ScriptSession(std::string ChunkName, std::string Source,
                             std::shared_ptr<ScriptChannel> Channel, const ScriptCalls& Calls,
                             std::function<void(const ScriptOutcome&)> Ended)
    : channel_(std::move(Channel)),
      thread_([channel = channel_, &Calls, name = std::move(ChunkName), source = std::move(Source),
               ended = std::move(Ended)] {
        const ScriptOutcome outcome = RunLuaScript(name, source, *channel, Calls);
        ended(outcome);
      }) {}

ScriptSession::~ScriptSession() {
  channel_->RequestStop();
  thread_.join();
}

}  // namespace ui
