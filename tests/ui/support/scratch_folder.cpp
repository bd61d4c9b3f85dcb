/*
 * Builds a test's files, folders and links inside one temporary folder. The Make methods take
 * paths relative to it, create missing parents and throw when the entry cannot be made, so a
 * broken setup stops the test early.
 */
#include "tests/ui/support/scratch_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace ui_test {

QByteArray FileContents(const QString& path) {
  QFile file(path);
  // An empty file gives an empty array, so the two cases stay distinct.
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

ScratchFolder::ScratchFolder() {
  if (!dir_.isValid())
    throw std::runtime_error("no temporary folder: " + dir_.errorString().toStdString());
}

QString ScratchFolder::MakeFolder(const QString& relative) const {
  const QString full = dir_.filePath(relative);
  if (!QDir().mkpath(full)) throw std::runtime_error("cannot make " + full.toStdString());
  return full;
}

QString ScratchFolder::MakeFile(const QString& relative, const QByteArray& content) const {
  const QString full = dir_.filePath(relative);
  // Opening creates the file but not its folders; if this step fails, the open below fails and
  // throws.
  QDir().mkpath(QFileInfo(full).path());
  QFile file(full);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
    throw std::runtime_error("cannot write " + full.toStdString());
  }
  return full;
}

QString ScratchFolder::MakeLink(const QString& relative, const QString& target) const {
  const QString full = dir_.filePath(relative);
  QDir().mkpath(QFileInfo(full).path());
  if (!QFile::link(target, full)) throw std::runtime_error("cannot link " + full.toStdString());
  return full;
}

}  // namespace ui_test
