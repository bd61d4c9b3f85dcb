// The program's command line: a port to choose at start and its line settings, or a question
// that is answered without a window (--help, --version, --list), in the convention of terminal
// programs such as tio and picocom. Qt's own window options (-platform, -style and the like) are
// passed over, for the window's application to take.
//
// Every option is one row of a table (command_line.cpp) with its help line, so that an option
// joins by adding its row and, where it sets something, a field of StartSettings.
//
// Threads: none; plain functions on values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serial/comm_types.h"
#include "ui/line/flow_control.h"

namespace ui {

// What the window takes at start; what the command line left out stays as the window starts.
struct StartSettings {
  // The port, as the port box names it: a device ("ttyUSB0", "COM5"; a path under /dev without
  // more slashes is its name there) or a network port ("rfc2217://host:port", "tcp://host:port",
  // written as platform::NetworkPortName writes it). Empty: the box's own choice.
  std::string port;
  std::optional<serial::Cardinal> baudRate;
  std::optional<serial::TByteSize> byteSize;
  std::optional<serial::TParity> parity;
  std::optional<serial::TStopBits> stopBits;
  std::optional<FlowControl> flow;
  bool open = false;   // open the port once the window shows
  std::string script;  // --script: a Lua file to run once the window shows (after --open)

  bool operator==(const StartSettings&) const = default;
};

enum class CommandAction {
  StartWindow,      // the window, with `start`
  ShowHelp,         // --help
  ShowToolkitHelp,  // --help-all: the help and Qt's window options
  ShowVersion,      // --version
  ListPorts,        // --list
  Refuse,           // a bad argument: `message` names it
};

// The exit status of a command line that was refused.
inline constexpr int kBadArgumentStatus = 2;

struct CommandLine {
  CommandAction action = CommandAction::StartWindow;
  StartSettings start;
  std::string message;  // Refuse: one line that names the bad argument
  // Qt's -platform option was among the arguments: the window's application is told where to
  // show, whatever the environment says.
  bool platformGiven = false;
  // --lang: "zh" or "en", the window's language for this run; empty: as kept, or the system's.
  std::string language;

  bool operator==(const CommandLine&) const = default;
};

// Reads the arguments after the program's name. The first of --help, --help-all, --version and
// --list is answered and the rest is not read; a bad argument before it is refused.
CommandLine ReadCommandLine(const std::vector<std::string>& Arguments);

// The exit status the program ends with when it answers without a window.
int ExitStatusOf(const CommandLine& Line);

// What --help prints; with the toolkit's options for --help-all. Each ends with a newline.
std::string HelpText();
std::string ToolkitHelpText();
// What --version prints: "serial-terminal <version>\n".
std::string VersionText();

}  // namespace ui
