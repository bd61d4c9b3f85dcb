#include "ui/window/program_answers.h"

#include <QtGlobal>
#include <cstdio>
#include <string>

#include "platform/desktop_session.h"
#include "platform/port_identity.h"
#include "platform/port_listing.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/port/network_ports.h"
#include "ui/port/port_list_text.h"

namespace ui {

const char* const kNoScreenMessage =
    "serial-terminal: no screen to show the window on: start it in a desktop session (or under "
    "xvfb-run)\n";

namespace {

int Say(std::FILE* stream, const std::string& text, int status) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
  return status;
}

// Qt is told where to show by the desktop's session, by QT_QPA_PLATFORM or by -platform.
bool ScreenReachable(const CommandLine& Line) {
  return Line.platformGiven || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         platform::HasDesktopSession();
}

}  // namespace

std::optional<int> AnswerWithoutWindow(const CommandLine& Line) {
  switch (Line.action) {
    case CommandAction::Refuse:
      return Say(stderr, Line.message + "\n", ExitStatusOf(Line));
    case CommandAction::ShowHelp:
      return Say(stdout, HelpText(), 0);
    case CommandAction::ShowToolkitHelp:
      return Say(stdout, ToolkitHelpText(), 0);
    case CommandAction::ShowVersion:
      return Say(stdout, VersionText(), 0);
    case CommandAction::ListPorts: {
      const std::string source = platform::DefaultPortListSource();
      const std::optional<std::string> text = PortListText(
          source, platform::DescribePort, NetworkPorts::KeptIn(SettingsStore::DefaultFile()));
      if (!text) return Say(stderr, "serial-terminal: cannot read the list of serial ports\n", 1);
      return Say(stdout, *text, 0);
    }
    case CommandAction::StartWindow:
      break;
  }
  if (!ScreenReachable(Line)) return Say(stderr, kNoScreenMessage, 1);
  return std::nullopt;
}

}  // namespace ui
