// ShellDevice under Wine: socat on the host, started through Wine's `start /unix`, joins the
// shell to the far end of the test line (TERMINAL_TEST_PEER_PATH); the window opens the COM port
// that Wine maps onto the near end. socat writes its number to a file of the scratch folder (on
// Wine's drive Z:, the host's root) and is ended with the host's kill.
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <stdexcept>

#include "tests/support/test_port.h"
#include "tests/ui/terminal/shell_device.h"

namespace ui_test {
namespace {

// The host's path of a folder on Wine's drive Z: ("Z:/tmp/x" → "/tmp/x").
std::string HostPath(const QString& path) {
  QString host = QDir::fromNativeSeparators(path);
  if (host.size() > 1 && host[1] == QLatin1Char(':')) host = host.mid(2);
  return host.toStdString();
}

// Runs a host shell on the script file, or (kill) on a command line.
bool StartOnHost(const std::string& arguments, bool wait) {
  std::string command =
      std::string("start.exe ") + (wait ? "/wait " : "") + "/unix /bin/sh " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process))
    return false;
  if (wait) WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

QString ShellFolderTemplate() {
  return QStringLiteral("Z:/tmp/shell-device-XXXXXX");
}

ShellDevice::ShellDevice() {
  const std::optional<test_support::TestPort> port = test_support::FindTestPort();
  if (!port) throw std::runtime_error("no test line: run under tools/test-windows.sh");
  if (!folder_.isValid()) throw std::runtime_error("no scratch folder");
  const char* peer = std::getenv("TERMINAL_TEST_PEER_PATH");
  if (!peer) throw std::runtime_error("no TERMINAL_TEST_PEER_PATH");
  // The host's shell reads its script from a file: no quoting through Windows' command line.
  const std::string folder = HostPath(folder_.path());
  const auto write = [&](const char* name, const std::string& text) {
    QFile file(folder_.path() + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) < 0)
      throw std::runtime_error("cannot write a script to the scratch folder");
  };
  write("shell.sh", ShellScript());
  write("relay.sh", "echo $$ > " + folder + "/pid\nexec socat file:" + peer +
                        ",raw,echo=0 exec:\"sh " + folder +
                        "/shell.sh\",pty,setsid,ctty,stderr,sane\n");
  if (!StartOnHost(folder + "/relay.sh", false))
    throw std::runtime_error("socat did not start on the host");
  const QString pidPath = folder_.path() + QStringLiteral("/pid");
  for (int i = 0; i < 1000 && pid_ <= 0; ++i) {
    QFile file(pidPath);
    if (file.open(QIODevice::ReadOnly)) pid_ = file.readAll().trimmed().toLongLong();
    if (pid_ <= 0) QTest::qWait(10);
  }
  if (pid_ <= 0) throw std::runtime_error("socat told no number");
  QTest::qWait(500);  // socat opens the line and starts the shell
  portName_ = port->portName;
}

ShellDevice::~ShellDevice() {
  if (pid_ > 0) StartOnHost("-c \"kill " + std::to_string(pid_) + "\"", true);
}

}  // namespace ui_test
