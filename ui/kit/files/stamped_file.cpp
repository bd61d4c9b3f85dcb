#include "ui/kit/files/stamped_file.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace ui {
namespace {

// Year, month, day, hour, minute, second: names sort in the order they were made.
const QString kStampPattern = QStringLiteral("yyMMddHHmmss");
constexpr int kMaxSuffix = 9999;

}  // namespace

bool OpenNewFile(QFile& file, const QString& folder, const std::function<QString(int)>& name,
                 QString& reason) {
  // One level only: a folder whose parent is missing is not made, and the file then fails with
  // the folder's own reason.
  QString folderFailure;
  if (!QFileInfo(folder).isDir()) {
    std::error_code failed;
    std::filesystem::create_directory(std::filesystem::path(folder.toStdU16String()), failed);
    if (failed) folderFailure = QString::fromLocal8Bit(failed.message());
  }
  file.setFileName(name(0));
  for (int suffix = 1;
       !file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered); ++suffix) {
    if (!QFileInfo::exists(file.fileName()) || suffix > kMaxSuffix) {
      reason = folderFailure.isEmpty() ? file.errorString() : folderFailure;
      return false;
    }
    file.setFileName(name(suffix));
  }
  return true;
}

bool OpenStampedFile(QFile& file, const QString& folder, const QString& prefix,
                     const QDateTime& moment, const QString& extension, QString& reason) {
  const QString stem = folder + prefix + moment.toString(kStampPattern);
  return OpenNewFile(
      file, folder,
      [&](int suffix) {
        return suffix == 0 ? stem + extension
                           : stem + QLatin1Char('-') + QString::number(suffix) + extension;
      },
      reason);
}

}  // namespace ui
