// One run of a script: its channel and its thread. The thread runs the script and, as its last
// act, hands the outcome to Ended; the session's end asks the script to stop and joins it, so
// nothing of the run outlives the session but the channel, which calls still on their way to the
// main thread hold (they see the stop and do nothing).
//
// Threads: made, stopped and destroyed on the main thread. The thread it starts runs
// RunLuaScript with the channel and the calls, and Ended; it touches nothing else of the session.
// Calls (the window's side) must outlive the session: they are reached from the main thread only,
// by calls the channel posts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ui/automation/lua_script.h"
#include "ui/automation/script_channel.h"

namespace ui {

class ScriptSession {
 public:
  // Ended runs on the script's thread once the script is over (it posts to the main thread).
  ScriptSession(std::string ChunkName, std::string Source, std::shared_ptr<ScriptChannel> Channel,
                const ScriptCalls& Calls, std::function<void(const ScriptOutcome&)> Ended);
  ~ScriptSession();
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  ScriptChannel& Channel() { return *channel_; }
  // Asks the script to stop; it ends within a few Lua instructions, or at once in a wait.
  void Stop() { channel_->RequestStop(); }

 private:
  std::shared_ptr<ScriptChannel> channel_;
  std::thread thread_;  // last: started once the rest is there, and joined first
};

}  // namespace ui
