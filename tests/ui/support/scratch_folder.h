// A temporary folder that goes away with the test, for fake port trees and stray files.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace ui_test {

// A file's whole contents, or "<missing>" when it cannot be read.
QByteArray FileContents(const QString& path);

class ScratchFolder {
 public:
  ScratchFolder();
  QString Path() const { return dir_.path(); }
  std::string PathText() const { return dir_.path().toStdString(); }
  // Makes the folders of a relative path; returns the full path.
  QString MakeFolder(const QString& relative) const;
  // Writes a small file at a relative path; returns the full path.
  QString MakeFile(const QString& relative, const QByteArray& content = "x") const;
  // Makes a symbolic link at a relative path that points at target; returns the full path.
  QString MakeLink(const QString& relative, const QString& target) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace ui_test
