// What the server's serial port holds, setting by setting, as far as we know: the values its
// COM-PORT-OPTION answers told, and for a command it never answered the value sent (a server
// that does not answer a setting, as ser2net leaves DTR and RTS of a port without modem lines,
// is not asked again and again for the same value). So the commands a wanted line state needs
// are those of the settings not known at the wanted value. Pure: no connection, no clock.
//
// Threads: none of its own; used by one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/com_port_option.h"
#include "platform/serial_device.h"

namespace platform {

class ComPortServerState {
 public:
  // Appends, in AppendComPortCommandsFor's order, the commands of `wanted` that the server has
  // not confirmed. False, with nothing appended, for a state no command can carry.
  bool CommandsFor(const LineState& wanted, std::vector<ComPortCommand>& out) const;

  // The server has set this value (an answer, whoever asked for it). A flow value for both
  // ways sets the inbound flow as well.
  void Confirmed(const ComPortCommand& answer);
  // A command whose answer has not come (it is on its way, or it never came): its value is
  // taken as set until an answer tells.
  void Assume(const ComPortCommand& command) { Confirmed(command); }

  std::optional<std::uint32_t> ValueOf(ComPortSetting setting) const {
    return values_[static_cast<std::size_t>(setting)];
  }

 private:
  static constexpr std::size_t kSettings = static_cast<std::size_t>(ComPortSetting::Purge) + 1;
  std::array<std::optional<std::uint32_t>, kSettings> values_{};
};

}  // namespace platform
