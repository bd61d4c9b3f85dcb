// Saving the receive area: a new file named after the time of saving in the save folder, and
// the picker that changes that folder. Threads: see frm_main.h.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "ui/frm_main.h"

namespace ui {
namespace {

// Year, month, day, hour, minute, second: names sort in the order they were saved.
const QString kStampPattern = QStringLiteral("yyMMddHHmmss");
constexpr int kMaxSuffix = 9999;

QString SaveName(const QString& folder, const QString& stamp, int suffix) {
  QString name = folder + QStringLiteral("Rec") + stamp;
  if (suffix > 0) name += QLatin1Char('-') + QString::number(suffix);
  return name + QStringLiteral(".txt");
}

}  // namespace

void TFrmMain::Button9Click() {
  QString folder;
  if (BrowseForFolder(this, QStringLiteral("请选择要保存接收数据的目录"), QStringLiteral(" "),
                      folder, FolderPicker)) {
    edPath.setText(folder);
  }
}

void TFrmMain::Button8Click() {
  const QString folder = edPath.text();
  // One level only: a folder whose parent is missing is not made, and the save then fails with
  // the folder's own reason.
  QString folderFailure;
  if (!QFileInfo(folder).isDir()) {
    std::error_code failed;
    std::filesystem::create_directory(std::filesystem::path(folder.toStdU16String()), failed);
    if (failed) folderFailure = QString::fromLocal8Bit(failed.message());
  }

  const QString stamp = SaveClock().toString(kStampPattern);
  QString name = SaveName(folder, stamp, 0);
  QFile file(name);
  // A name that exists gets the next free suffix; NewOnly makes taking a name and creating the
  // file one step, so two saves can never write into one file.
  for (int suffix = 1;
       !file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered); ++suffix) {
    if (!QFileInfo::exists(name) || suffix > kMaxSuffix) {
      const QString reason = folderFailure.isEmpty() ? file.errorString() : folderFailure;
      ShowErrorBox(QStringLiteral("Cannot create file \"%1\". %2").arg(name, reason));
      return;
    }
    name = SaveName(folder, stamp, suffix);
    file.setFileName(name);
  }

  const ByteLog& log = Memo1.Log();
  const qint64 wanted = log.Size();
  qint64 written = 0;
  QString reason;
  log.ForEachRun(0, wanted, [&](QByteArrayView run) {
    // A write that the disk cuts short returns what it took without an error; the next write
    // of the rest fails with the system's reason, which is the one worth telling.
    for (qint64 done = 0; reason.isEmpty() && done < run.size();) {
      const qint64 took = file.write(run.data() + done, run.size() - done);
      if (took <= 0) {
        reason = file.errorString();
        break;
      }
      done += took;
      written += took;
    }
  });
  // Closing can fail too (a full disk or a lost network folder); its reason counts as much.
  file.close();
  if (reason.isEmpty() && file.error() != QFileDevice::NoError) reason = file.errorString();
  if (!reason.isEmpty()) {
    // The file stays as the disk left it; its size says that it is not the whole area.
    ShowErrorBox(QStringLiteral("Cannot create file \"%1\". %2. Only %3 of %4 bytes were written; "
                                "the file stays as it is")
                     .arg(name, reason, QString::number(written), QString::number(wanted)));
    return;
  }
  MessageBox(name + QStringLiteral("\n\n\t已保存"), QStringLiteral("信息"), QMessageBox::Warning);
}

}  // namespace ui
