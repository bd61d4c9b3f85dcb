/*
 * Turns the arguments into a single CommandLine value and builds the texts that are printed
 * without a window. ReadCommandLine hands the list to TakeArgument, which sorts each argument into
 * a port, an option of ours or one of Qt's; a Take function from the option's table row then
 * writes the field it stands for. A position counter goes down by reference, so whoever consumes a
 * value also moves past it. An empty optional means the argument was taken, while a string says
 * why it was refused and ends the reading. The help is generated from the same tables that drive
 * the parsing.
 */
#include "ui/window/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/network_address.h"

namespace ui {
namespace {

constexpr std::string_view kProgram = "serial-terminal";

// (Appended piece by piece: GCC 12 at -O3 warns falsely of an overlap in "literal" + string.)
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

// Puts the program's name in front and adds no newline, so the result stays one line for
// CommandLine::message.
std::string Refusal(std::string_view what) {
  return std::string(kProgram) + ": " + std::string(what);
}

// Folds only ASCII A to Z, so the result does not depend on the locale; words of different length
// never match.
bool SameWord(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Why a value was refused, in words that end the option's message; nothing when taken.
using Why = std::optional<std::string>;

Why TakeBaudRate(std::string_view value, CommandLine& line) {
  // Digits only: the rate a user types into the baud-rate box.
  std::uint64_t rate = 0;
  // from_chars stops at the first character that is no digit and reports overflow through `error`.
  // So "96x" fails because `end` falls short, a 30-digit number fails as out of range, and
  // 2147483648 still fits the 64-bit `rate` but fails the upper limit.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rate);
  const bool digits =
      !value.empty() && std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || error != std::errc() || end != value.data() + value.size() || rate == 0 ||
      rate > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
    return "the baud rate is a whole number from 1 to 2147483647";
  line.start.baudRate = static_cast<serial::Cardinal>(rate);
  return std::nullopt;
}

Why TakeDataBits(std::string_view value, CommandLine& line) {
  // Compared as text, not as a number: "8" is taken, "08" is refused.
  static constexpr std::array<std::pair<std::string_view, serial::TByteSize>, 4> kSizes{{
      {"5", serial::TByteSize::_5},
      {"6", serial::TByteSize::_6},
      {"7", serial::TByteSize::_7},
      {"8", serial::TByteSize::_8},
  }};
  for (const auto& [name, size] : kSizes) {
    if (value == name) {
      line.start.byteSize = size;
      return std::nullopt;
    }
  }
  return "the data bits are 5, 6, 7 or 8";
}

Why TakeParity(std::string_view value, CommandLine& line) {
  static constexpr std::array<std::pair<std::string_view, serial::TParity>, 5> kParities{{
      {"none", serial::TParity::None},
      {"odd", serial::TParity::Odd},
      {"even", serial::TParity::Even},
      {"mark", serial::TParity::Mark},
      {"space", serial::TParity::Space},
  }};
  // The field is written only on a match, so a refused word leaves `line` as it was.
  for (const auto& [name, parity] : kParities) {
    if (SameWord(value, name)) {
      line.start.parity = parity;
      return std::nullopt;
    }
  }
  return "the parity is none, odd, even, mark or space";
}

Why TakeStopBits(std::string_view value, CommandLine& line) {
  // Text again, so "1.5" matches while "1.50" and "2.0" are refused.
  static constexpr std::array<std::pair<std::string_view, serial::TStopBits>, 3> kStopBits{{
      {"1", serial::TStopBits::_1},
      {"1.5", serial::TStopBits::_1_5},
      {"2", serial::TStopBits::_2},
  }};
  for (const auto& [name, bits] : kStopBits) {
    if (value == name) {
      line.start.stopBits = bits;
      return std::nullopt;
    }
  }
  return "the stop bits are 1, 1.5 or 2";
}

Why TakeFlow(std::string_view value, CommandLine& line) {
  // The names the 线路 menu's choice is kept under.
  for (const auto& entry : kFlowControlNames) {
    if (SameWord(value, entry.name)) {
      line.start.flow = entry.value;
      return std::nullopt;
    }
  }
  // The names are spelled out here and in the option's table row, apart from kFlowControlNames; a
  // name added there has to be added in both places.
  return "the flow control is none, rts-cts or xon-xoff";
}

Why TakeLanguage(std::string_view value, CommandLine& line) {
  for (std::string_view name : {"zh", "en"}) {
    if (SameWord(value, name)) {
      // Keeps the table's spelling rather than the user's: "EN" is stored as "en", so readers can
      // compare exactly.
      line.language = name;
      return std::nullopt;
    }
  }
  return "the language is zh (Chinese) or en (English)";
}

Why TakeScript(std::string_view value, CommandLine& line) {
  // Empty comes from "--script=" or from an empty next argument. Whether the file exists is not
  // checked here.
  if (value.empty()) return "the script is a file's name";
  line.start.script = value;
  return std::nullopt;
}

Why TakeOpen(std::string_view, CommandLine& line) {
  line.start.open = true;
  return std::nullopt;
}

// A template, so that each action yields a plain function that fits the table's `take` pointer.
// Setting an action other than StartWindow is also what ends the loop in ReadCommandLine.
template <CommandAction Action>
Why Answer(std::string_view, CommandLine& line) {
  line.action = Action;
  return std::nullopt;
}

// One option of ours. A switch has no value name.
struct Option {
  std::string_view longName;
  char shortName;  // '\0': none
  std::string_view valueName;
  std::string_view help;
  // Returns only the reason; TakeOption puts the option and the value in front of it. A switch
  // gets an empty value.
  Why (*take)(std::string_view value, CommandLine& line);
};

// The order here is the order in the help. Lookups return the first match, so long and short names
// must stay unique.
constexpr Option kOptions[] = {
    {"baud", 'b', "N", "the baud rate (1 to 2147483647; default 9600)", TakeBaudRate},
    {"databits", '\0', "5..8", "the data bits (default 8)", TakeDataBits},
    {"parity", '\0', "none|odd|even|mark|space", "the parity (default none)", TakeParity},
    {"stopbits", '\0', "1|1.5|2", "the stop bits (default 1)", TakeStopBits},
    {"flow", '\0', "none|rts-cts|xon-xoff",
     "the flow control, for this run (default: as the 线路/Line menu has it)", TakeFlow},
    {"open", '\0', "", "open the port as the window shows", TakeOpen},
    {"script", '\0', "FILE", "run the Lua script FILE once the window shows (after --open)",
     TakeScript},
    {"lang", '\0', "zh|en",
     "the window's language for this run (default: as chosen in the Help menu, else the "
     "system's)",
     TakeLanguage},
    {"list", '\0', "", "print the serial ports with what each is, and exit",
     Answer<CommandAction::ListPorts>},
    {"help", 'h', "", "print this help, and exit", Answer<CommandAction::ShowHelp>},
    {"help-all", '\0', "", "print this help and Qt's window options, and exit",
     Answer<CommandAction::ShowToolkitHelp>},
    {"version", 'v', "", "print the program's name and version, and exit",
     Answer<CommandAction::ShowVersion>},
};

// One of Qt's window options, which QApplication takes out of the arguments itself. Qt reads
// them with one dash or two; "=" joins the value only where Qt looks for it.
struct ToolkitOption {
  std::string_view name;
  std::string_view valueName;  // empty: a switch
  bool joinedValue;            // also as -name=value
};

// None of these begins with b, h or v. With a single dash our short options are tried first, so
// such a name would be caught there and never reach FindToolkit.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", "name[:options]", false},
    {"platformpluginpath", "path", false},
    {"platformtheme", "name", false},
    {"plugin", "name", false},
    {"qwindowgeometry", "geometry", false},
    {"qwindowicon", "icon", false},
    {"qwindowtitle", "title", false},
    {"session", "session", false},
    {"display", "display", false},
    {"geometry", "geometry", false},
    {"title", "title", false},
    {"icon", "icon", false},
    {"name", "name", false},
    {"style", "style", true},
    {"stylesheet", "file", true},
    {"qmljsdebugger", "", true},
    {"reverse", "", false},
    {"widgetcount", "", false},
    {"nograb", "", false},
    {"dograb", "", false},
    {"sync", "", false},
};

// The whole name must match, case included; abbreviations such as "--hel" are not found.
const Option* FindLong(std::string_view name) {
  for (const Option& option : kOptions)
    if (option.longName == name) return &option;
  return nullptr;
}

const Option* FindShort(char name) {
  // Without the '\0' test, a NUL character would match the first row that has no short name.
  for (const Option& option : kOptions)
    if (option.shortName != '\0' && option.shortName == name) return &option;
  return nullptr;
}

// The toolkit's option that the argument starts, or none; `joined` tells whether its value
// came after "=".
const ToolkitOption* FindToolkit(std::string_view argument, bool& joined) {
  // The argument must start with a dash. "-style=fusion" and "--style=fusion" both give the word
  // "style" with `joined` true.
  std::string_view word = argument.substr(argument.starts_with("--") ? 2 : 1);
  const std::size_t equals = word.find('=');
  joined = equals != std::string_view::npos;
  if (joined) word = word.substr(0, equals);
  for (const ToolkitOption& option : kToolkitOptions) {
    if (option.name != word) continue;
    // "-platform=xcb" ends here and is reported as an unknown option; its value has to be the next
    // argument.
    if (joined && !option.joinedValue) return nullptr;
    // Its empty value name would otherwise let the bare word pass as a switch.
    if (!joined && option.name == "qmljsdebugger") return nullptr;  // only with its value
    return &option;
  }
  return nullptr;
}

// A device's path directly under /dev is its name in the port box; a network port's name is
// written the one way its address reads.
Why TakePort(std::string_view argument, CommandLine& line) {
  if (argument.empty()) return Refusal("the port's name is empty");
  // Checked before the new name is parsed, so even the same port given twice is refused.
  if (!line.start.port.empty())
    return Refusal("more than one port: " + Quoted(line.start.port) + " and " + Quoted(argument));
  if (platform::IsNetworkPortName(argument)) {
    const std::optional<platform::NetworkAddress> address = platform::ParseNetworkAddress(argument);
    if (!address)
      return Refusal("bad network port " + Quoted(argument) +
                     ": it is rfc2217://host:port or tcp://host:port");
    line.start.port = platform::NetworkPortName(*address);
    return std::nullopt;
  }
  std::string_view name = argument;
  constexpr std::string_view kDev = "/dev/";
  // "/dev/ttyUSB0" becomes "ttyUSB0". "/dev/serial/by-id/x" keeps its full path because of the
  // further slash, and the size test keeps a bare "/dev/" from becoming an empty name.
  if (name.starts_with(kDev) && name.size() > kDev.size() &&
      name.substr(kDev.size()).find('/') == std::string_view::npos)
    name.remove_prefix(kDev.size());
  line.start.port = std::string(name);
  return std::nullopt;
}

// Takes one of our options, its value joined (`joined`) or the next argument; moves `next`
// past what it used. A refusal's whole message, or nothing.
Why TakeOption(const Option& option, std::string_view shown, std::optional<std::string_view> joined,
               const std::vector<std::string>& arguments, std::size_t& next, CommandLine& line) {
  if (option.valueName.empty()) {
    // `joined` is set even when nothing follows the "=", so "--open=" is refused too.
    if (joined) return Refusal("option " + std::string(shown) + " takes no value");
    return option.take({}, line);
  }
  std::string_view value;
  if (joined) {
    value = *joined;
  } else if (next < arguments.size()) {
    // The next argument is the value whatever it looks like: in "--baud --open" the rate is
    // "--open", which TakeBaudRate then refuses.
    value = arguments[next++];
  } else {
    return Refusal("option " + std::string(shown) + " needs a value (" +
                   std::string(option.valueName) + ")");
  }
  if (Why why = option.take(value, line))
    return Refusal("bad value " + Quoted(value) + " for " + std::string(shown) + ": " + *why);
  return std::nullopt;
}

// Reads one argument (and the value after it, where it takes one).
Why TakeArgument(const std::vector<std::string>& arguments, std::size_t& next, bool& optionsEnded,
                 CommandLine& line) {
  // `next` moves on at once, so from here it points at a possible value.
  const std::string_view argument = arguments[next++];
  // After "--" even a name that starts with a dash is read as a port.
  if (optionsEnded || !argument.starts_with('-')) return TakePort(argument, line);
  if (argument == "--") {
    optionsEnded = true;
    return std::nullopt;
  }
  const std::string unknown =
      Refusal("unknown option " + Quoted(argument) + " (serial-terminal --help lists them)");
  // A lone "-" has to leave here, since argument[1] is read below.
  if (argument.size() == 1) return unknown;
  if (argument.starts_with("--")) {
    std::string_view name = argument.substr(2);
    std::optional<std::string_view> joined;
    // Splits at the first "=" only, so "--script=a=b.lua" names the file "a=b.lua".
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      joined = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (const Option* option = FindLong(name))
      return TakeOption(*option, "--" + std::string(name), joined, arguments, next, line);
  } else if (const Option* option = FindShort(argument[1])) {
    // -b115200 or -b 115200; a switch stands alone.
    std::optional<std::string_view> joined;
    if (argument.size() > 2) {
      // Switches are not bundled: "-hv" is unknown, not -h with -v.
      if (option->valueName.empty()) return unknown;
      joined = argument.substr(2);
    }
    return TakeOption(*option, argument.substr(0, 2), joined, arguments, next, line);
  }
  bool joinedValue = false;
  const ToolkitOption* toolkit = FindToolkit(argument, joinedValue);
  if (!toolkit) return unknown;
  if (!toolkit->valueName.empty() && !joinedValue) {
    if (next >= arguments.size())
      return Refusal("option " + std::string(argument) + " needs a value (" +
                     std::string(toolkit->valueName) + ")");
    // Without this step the "fusion" of "-style fusion" would be read as a port.
    ++next;  // Qt's to take
  }
  if (toolkit->name == "platform") line.platformGiven = true;
  return std::nullopt;
}

std::string OptionsHelp() {
  // A long option and its values stand on a line of their own, with the help below.
  constexpr std::size_t kHelpColumn = 30;
  std::string text;
  for (const Option& option : kOptions) {
    // Both forms are six characters wide, so the long names line up.
    std::string left = option.shortName != '\0' ? std::string("  -") + option.shortName + ", "
                                                : std::string("      ");
    left += "--";
    left += option.longName;
    if (!option.valueName.empty()) (left += ' ') += option.valueName;
    // At least two blanks must separate the columns. "  -b, --baud N" is 14 wide and is padded to
    // 30; the parity row is 39 wide, so it gets a line break and its help starts after 30 blanks
    // on the next line.
    if (left.size() + 2 > kHelpColumn) left += "\n";
    left.resize(left.back() == '\n' ? left.size() + kHelpColumn : kHelpColumn, ' ');
    text += left + std::string(option.help) + "\n";
  }
  return text;
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& Arguments) {
  CommandLine line;
  bool optionsEnded = false;
  std::size_t next = 0;
  while (next < Arguments.size() && line.action == CommandAction::StartWindow) {
    if (Why refusal = TakeArgument(Arguments, next, optionsEnded, line)) {
      // A fresh value, so settings read before the bad argument are dropped: after "--baud 9600
      // --bad" no rate is set.
      CommandLine refused;
      refused.action = CommandAction::Refuse;
      refused.message = std::move(*refusal);
      return refused;
    }
  }
  return line;
}

int ExitStatusOf(const CommandLine& Line) {
  // The status 1 that the help mentions is not decided here.
  return Line.action == CommandAction::Refuse ? kBadArgumentStatus : 0;
}

std::string HelpText() {
  return "Usage: serial-terminal [PORT] [OPTION]...\n"
         "A serial-port terminal: send and receive bytes over a serial port.\n"
         "\n"
         "PORT is a serial device (ttyUSB0 or /dev/ttyUSB0; COM5 on Windows) or a serial port\n"
         "on the network (rfc2217://host:port, tcp://host:port). The window starts with it\n"
         "chosen in the port box and the line settings given in their boxes.\n"
         "\n"
         "Options:\n" +
         OptionsHelp() +
         "\n"
         "Qt's window options (-platform, -display, -style and others; --help-all lists them)\n"
         "are taken as every Qt program takes them.\n"
         "\n"
         "Exit status: 0 when done; 1 when there is no screen for the window or the ports cannot\n"
         "be listed; 2 for a bad argument.\n";
}

std::string ToolkitHelpText() {
  std::string text = HelpText() + "\nQt's window options:\n";
  for (const ToolkitOption& option : kToolkitOptions) {
    text += "  -";
    text += option.name;
    if (!option.valueName.empty()) (text += ' ') += option.valueName;
    // Its table row has no value name, so the form of its value is added by hand.
    if (option.name == "qmljsdebugger") text += "=port:PORT[,block]";
    text += "\n";
  }
  return text;
}

std::string VersionText() {
  return std::string(kProgram) + " " + TERMINAL_VERSION + "\n";
}

}  // namespace ui
