#include "platform/com_port_server_state.h"

#include <algorithm>

#include "platform/com_port_line_state.h"

namespace platform {
namespace {

// The inbound flow that a flow value for both ways (RFC 2217's 1 to 3) sets with it.
std::optional<std::uint32_t> InboundFollowing(std::uint32_t flow) {
  switch (flow) {
    case cpo::kFlowNone:
      return cpo::kInboundFlowNone;
    case cpo::kFlowXonXoff:
      return cpo::kInboundFlowXonXoff;
    case cpo::kFlowHardware:
      return cpo::kInboundFlowHardware;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool ComPortServerState::CommandsFor(const LineState& wanted,
                                     std::vector<ComPortCommand>& out) const {
  std::vector<ComPortCommand> all;
  if (!AppendComPortCommandsFor(wanted, all)) return false;
  auto settingOf = [](const ComPortCommand& command) { return *SettingOf(command); };
  const auto flow = std::find_if(all.begin(), all.end(), [&](const ComPortCommand& command) {
    return settingOf(command) == ComPortSetting::Flow;
  });
  const bool inboundListed =
      std::any_of(all.begin(), all.end(), [&](const ComPortCommand& command) {
        return settingOf(command) == ComPortSetting::InboundFlow;
      });
  // An inbound flow left out follows the flow value, which then goes again if the server's
  // inbound flow is another: it sets both.
  const bool inboundStale = !inboundListed && flow != all.end() &&
                            ValueOf(ComPortSetting::InboundFlow) != InboundFollowing(flow->value);
  for (const ComPortCommand& command : all) {
    const ComPortSetting setting = settingOf(command);
    if (ValueOf(setting) != command.value || (setting == ComPortSetting::Flow && inboundStale))
      out.push_back(command);
  }
  return true;
}

void ComPortServerState::Confirmed(const ComPortCommand& answer) {
  const std::optional<ComPortSetting> setting = SettingOf(answer);
  if (!setting || AsksOnly(answer)) return;
  values_[static_cast<std::size_t>(*setting)] = answer.value;
  if (*setting == ComPortSetting::Flow) {
    if (const std::optional<std::uint32_t> inbound = InboundFollowing(answer.value))
      values_[static_cast<std::size_t>(ComPortSetting::InboundFlow)] = *inbound;
  }
}

}  // namespace platform
