#include "platform/com_port_requests.h"

#include <algorithm>

namespace platform {

void ComPortRequests::Sent(const ComPortCommand& command, Clock::time_point now) {
  const std::optional<ComPortSetting> setting = SettingOf(command);
  if (!setting) return;
  awaited_.push_back({command, *setting, now + answerTime_});
}

ComPortRequests::Verdict ComPortRequests::Answered(const ComPortCommand& answer) {
  const std::optional<ComPortSetting> setting = SettingOf(answer);
  if (!setting) return {};
  const auto awaited = std::find_if(awaited_.begin(), awaited_.end(),
                                    [&](const Awaited& a) { return a.setting == *setting; });
  if (awaited == awaited_.end()) return {};
  Verdict verdict;
  verdict.asked = awaited->command;
  verdict.kind = AsksOnly(awaited->command) || awaited->command == answer ? Verdict::Kind::Taken
                                                                          : Verdict::Kind::Refused;
  awaited_.erase(awaited);
  return verdict;
}

std::vector<ComPortCommand> ComPortRequests::TakeOverdue(Clock::time_point now) {
  auto due = [&](const Awaited& a) { return a.due <= now; };
  std::vector<ComPortCommand> overdue;
  for (const Awaited& a : awaited_)
    if (due(a)) overdue.push_back(a.command);
  std::erase_if(awaited_, due);
  return overdue;
}

bool ComPortRequests::Awaits(ComPortSetting setting) const {
  return std::any_of(awaited_.begin(), awaited_.end(),
                     [&](const Awaited& a) { return a.setting == setting; });
}

std::optional<ComPortRequests::Clock::time_point> ComPortRequests::NextDue() const {
  if (awaited_.empty()) return std::nullopt;
  // Each is due a fixed time after it was sent, so the first sent is the first due.
  return awaited_.front().due;
}

}  // namespace platform
