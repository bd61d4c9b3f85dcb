// Saving the receive area: a new file named after the time of saving in the save folder, and
// the picker that changes that folder. Threads: see frm_main.h.
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
  // One level only: a folder whose parent is missing is not made, and the save then fails.
  if (!QFileInfo(folder).isDir()) QDir().mkdir(folder);

  const QString stamp = SaveClock().toString(kStampPattern);
  QString name = SaveName(folder, stamp, 0);
  QFile file(name);
  // A name that exists gets the next free suffix; NewOnly makes taking a name and creating the
  // file one step, so two saves can never write into one file.
  for (int suffix = 1;
       !file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered); ++suffix) {
    if (!QFileInfo::exists(name) || suffix > kMaxSuffix) {
      ShowErrorBox(QStringLiteral("Cannot create file \"%1\". %2").arg(name, file.errorString()));
      return;
    }
    name = SaveName(folder, stamp, suffix);
    file.setFileName(name);
  }

  bool written = true;
  const ByteLog& log = Memo1.Log();
  log.ForEachRun(0, log.Size(), [&](QByteArrayView run) {
    if (written && file.write(run.data(), run.size()) != run.size()) written = false;
  });
  if (!written) {
    const QString reason = file.errorString();
    file.close();
    ShowErrorBox(QStringLiteral("Cannot create file \"%1\". %2").arg(name, reason));
    return;
  }
  file.close();
  MessageBox(name + QStringLiteral("\n\n\t已保存"), QStringLiteral("信息"), QMessageBox::Warning);
}

}  // namespace ui
