// The COM-PORT-OPTION commands sent and not yet answered. RFC 2217's server answers each command
// with the value it has set, which may differ from the one asked for ("asked 921600, the server
// set 115200"); an answer that does not come is the caller's to report after a time it chooses.
// Answers come in the order of the commands, so each is matched to the oldest command of the
// same setting. No clock inside: the caller passes the time in.
//
// Threads: none of its own; used by one thread at a time.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/com_port_option.h"

namespace platform {

class ComPortRequests {
 public:
  using Clock = std::chrono::steady_clock;

  // Answers are awaited for answerTime after their command was sent.
  explicit ComPortRequests(Clock::duration answerTime) : answerTime_(answerTime) {}

  // A command we have sent (one that sets nothing, SettingOf empty, is not awaited).
  void Sent(const ComPortCommand& command, Clock::time_point now);

  struct Verdict {
    enum class Kind : std::uint8_t {
      Taken,    // the server set what was asked (or, for a command that asks, told its value)
      Refused,  // the server set something else: asked.value was asked, the answer's value set
      Unasked,  // nothing of this setting was awaited: a late answer, or the server's own change
    };
    Kind kind = Kind::Unasked;
    ComPortCommand asked;  // for Taken and Refused

    bool operator==(const Verdict&) const = default;
  };
  // An answer from the server (ComPortMessage::answer).
  Verdict Answered(const ComPortCommand& answer);

  // The commands whose answer is due by `now` and has not come, oldest first; they are no
  // longer awaited.
  std::vector<ComPortCommand> TakeOverdue(Clock::time_point now);
  // When the oldest awaited answer falls due; none when nothing is awaited.
  std::optional<Clock::time_point> NextDue() const;
  bool Waiting() const { return !awaited_.empty(); }
  // Some command of this setting still waits for its answer.
  bool Awaits(ComPortSetting setting) const;

 private:
  struct Awaited {
    ComPortCommand command;
    ComPortSetting setting;
    Clock::time_point due;
  };

  Clock::duration answerTime_;
  std::vector<Awaited> awaited_;  // in the order sent
};

}  // namespace platform
