// ShellDevice on Linux: socat started by the test, with the window's end linked into a scratch
// folder.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <stdexcept>
#include <vector>

#include "tests/ui/terminal/shell_device.h"

extern char** environ;

namespace ui_test {

QString ShellFolderTemplate() {
  return QDir::tempPath() + QStringLiteral("/shell-device-XXXXXX");
}

ShellDevice::ShellDevice() {
  if (!folder_.isValid()) throw std::runtime_error("no scratch folder");
  const std::string link = folder_.path().toStdString() + "/line";
  const std::string script = folder_.path().toStdString() + "/shell.sh";
  {
    // The block closes the file, and so flushes it, before socat starts the shell that reads it.
    QFile file(QString::fromStdString(script));
    const std::string text = ShellScript();
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) < 0)
      throw std::runtime_error("cannot write the shell's script");
  }
  std::vector<std::string> arguments = {"socat", "pty,raw,echo=0,link=" + link,
                                        "exec:sh " + script + ",pty,setsid,ctty,stderr,sane"};
  // These pointers lead into the strings of arguments, which must stay unchanged until the spawn;
  // the list ends with a null pointer, as exec requires.
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "socat", nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("socat did not start (Debian's package socat)");
  pid_ = pid;
  // socat makes the link some time after it starts, so this looks every 10 ms, 500 times: about
  // five seconds.
  for (int i = 0; i < 500 && !QFileInfo::exists(QString::fromStdString(link)); ++i)
    QTest::qWait(10);
  if (!QFileInfo::exists(QString::fromStdString(link)))
    throw std::runtime_error("socat made no pseudo-terminal");
  portName_ = link;
}

ShellDevice::~ShellDevice() {
  // The check matters: kill with 0 would signal the test's own process group.
  if (pid_ <= 0) return;
  kill(static_cast<pid_t>(pid_), SIGTERM);
  // Reaps the child so that no zombie stays. The members go after this body, so socat has ended
  // before its scratch folder is removed.
  waitpid(static_cast<pid_t>(pid_), nullptr, 0);
}

}  // namespace ui_test
