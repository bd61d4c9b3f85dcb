// The log on its own, over consumers' lists, a menu, a strip and a folder of its own, with a
// clock of the test's: for the log's feature tests.
#pragma once

#include <QDir>
#include <QMenu>
#include <QStatusBar>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/support/scratch_folder.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"
#include "ui/log/port_log.h"

namespace ui_test {

class LogRig {
 public:
  explicit LogRig(const ui::LogSettings& Log)
      : settings(scratch.Path() + QStringLiteral("/settings.ini")),
        folder(scratch.MakeFolder(QStringLiteral("logs"))) {
    ui::LogWindow window;
    window.SaveFolder = [this] { return folder; };
    window.Clock = [this] { return QDateTime::fromMSecsSinceEpoch(now); };
    window.PortName = [] { return QStringLiteral("/dev/ttyUSB0"); };
    window.ShowFolder = [this](const QString& Folder) {
      shown.append(Folder);
      return true;
    };
    window.MessageBox = [this](const QString& Text, const QString&, QMessageBox::Icon) {
      told.append(Text);
    };
    log.emplace(settings, menu, strip, received, sent, parent, window, nullptr);
    log->SetSettings(Log);
  }

  void Receive(const std::string& bytes, qint64 at) {
    received.Hand(QByteArrayView(bytes.data(), qsizetype(bytes.size())), at);
  }
  void Send(const std::string& bytes, qint64 at) {
    sent.Hand(QByteArrayView(bytes.data(), qsizetype(bytes.size())), at);
  }
  // The folder's files, by name.
  QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
  QByteArray Contents(const QString& name) const { return FileContents(folder + u'/' + name); }

  ScratchFolder scratch;
  ui::SettingsStore settings;
  QString folder;
  qint64 now = 0;  // the window's clock, ms since the epoch
  QMenu menu;
  QStatusBar strip;
  QWidget parent;
  ui::ReceivedConsumers received;
  ui::SentConsumers sent;
  QStringList shown;  // the folders shown in the file manager
  QStringList told;   // the boxes' texts
  std::optional<ui::PortLog> log;
};

}  // namespace ui_test
