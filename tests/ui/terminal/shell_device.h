// A real shell as the device: `bash --norc --noprofile` on the far side of a pseudo-terminal,
// joined to the line the window opens by socat (`exec:...,pty,setsid,ctty`), so the shell has a
// terminal of its own (echo, line editing, Ctrl+C as SIGINT) as it has on a board's console.
// On Linux socat makes the window's end too (a pseudo-terminal linked into a scratch folder);
// under Wine it joins the shell to the far end of the test line that tools/test-windows.sh maps
// as a COM port, started on the host through Wine's `start /unix`.
//
// Threads: the test's thread only.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <string>

namespace ui_test {

// Where the scratch folder is made: under Wine on drive Z: (the host's root), so the host's
// programs find it.
QString ShellFolderTemplate();

class ShellDevice {
 public:
  // The shell's prompt (PS1), so that the test knows it when it sees it.
  static constexpr const char* kPrompt = "shell$ ";

  // Throws std::runtime_error when socat or bash is missing or the line cannot be made.
  ShellDevice();
  ~ShellDevice();
  ShellDevice(const ShellDevice&) = delete;
  ShellDevice& operator=(const ShellDevice&) = delete;

  // What the window opens: the pseudo-terminal's path, or the COM port's name under Wine.
  const std::string& PortName() const { return portName_; }

 private:
  QTemporaryDir folder_{ShellFolderTemplate()};
  std::string portName_;
  long long pid_ = 0;  // socat's, on the host
};

// The script socat's EXEC runs (socat splits its command at every blank, quoted or not): the
// shell with a known prompt, no history file, no readline settings of the user's, and xterm's
// terminal description.
inline std::string ShellScript() {
  return std::string("export TERM=xterm-256color PS1='") + ShellDevice::kPrompt +
         "' HISTFILE=/dev/null INPUTRC=/dev/null LANG=C.UTF-8\n"
         "exec bash --norc --noprofile\n";
}

}  // namespace ui_test
