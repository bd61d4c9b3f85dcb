#include "ui/kit/files/folder_picker.h"

#include <QDir>
#include <QFileDialog>

#include "platform/save_folder.h"

namespace ui {

QString SystemFolderDialog(QWidget* owner, const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

bool BrowseForFolder(QWidget* owner, const QString& title, const QString& root, QString& folder,
                     const FolderDialog& dialog) {
  folder.clear();
  const QString start = root.trimmed().isEmpty() ? QDir::homePath() : root;
  const QString chosen = dialog(owner, title, start);
  // Only a folder of the file system will do: nothing for a cancel, nor for a name that is no
  // path of a disk.
  if (chosen.isEmpty() || !QDir::isAbsolutePath(chosen)) return false;
  folder = WithTrailingSeparator(chosen);
  return true;
}

QString WithTrailingSeparator(const QString& path) {
  QString native = QDir::toNativeSeparators(path);
  if (!native.endsWith(QDir::separator())) native += QDir::separator();
  return native;
}

QString DefaultSaveFolder() {
  return QString::fromStdString(platform::DefaultSaveFolder(QDir::homePath().toStdString()));
}

}  // namespace ui
