// The line settings as a script reads and sets them: the component's rate, data bits, parity and
// stop bits, shown in the port panel's boxes and the status line as if the user had picked them.
// A setting the open port's device refuses is told back to the script, not in a box: a script
// runs unattended.
//
// Threads: main thread only.
#pragma once

#include <QComboBox>
#include <functional>
#include <string>

#include "serial/comm.h"
#include "ui/automation/lua_script.h"

namespace ui {

// The port panel's boxes of the line settings.
struct ScriptLineBoxes {
  QComboBox& BaudRate;
  QComboBox& Parity;
  QComboBox& DataBits;
  QComboBox& StopBits;
};

class ScriptLineSettings {
 public:
  // Shown: the window shows the settings anew (the status line).
  ScriptLineSettings(serial::TComm& Comm, ScriptLineBoxes Boxes, std::function<void()> Shown);

  ScriptLine Read() const;
  // Empty when taken (by an open port's device too, or stored for the next open), else why not.
  std::string Apply(const ScriptLineChange& Change);

 private:
  void ShowBaudRate(std::uint32_t Rate);

  serial::TComm& comm_;
  ScriptLineBoxes boxes_;
  std::function<void()> shown_;
};

}  // namespace ui
