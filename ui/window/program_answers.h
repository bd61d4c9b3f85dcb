// What the program answers before, or instead of, its window: the help, the version, the list
// of ports, a bad argument, and a machine without a screen, where a window's application would
// only abort in Qt's platform plugin. None of them needs Qt's application object.
//
// Threads: main thread, before the application object exists.
#pragma once

#include <optional>

#include "ui/window/command_line.h"

namespace ui {

// Prints what the command line asks for, or why the window cannot start, and gives the
// program's exit status; nothing when the window is to start.
std::optional<int> AnswerWithoutWindow(const CommandLine& Line);

// The one line said when there is no screen: no desktop session, no platform named for Qt.
extern const char* const kNoScreenMessage;

}  // namespace ui
