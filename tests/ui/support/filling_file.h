// A file on a disk with room for a given number of bytes: a write takes what fits, and a write
// that finds no room fails as the system's would. For the capture's tests of a disk that fills.
#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

namespace ui_test {

class FillingFile : public QFile {
 public:
  FillingFile(const QString& name, qint64 room) : QFile(name), room_(room) {}

 protected:
  qint64 writeData(const char* data, qint64 size) override {
    if (room_ == 0) {
      setErrorString(QStringLiteral("No space left on device"));
      return -1;
    }
    const qint64 took = QFile::writeData(data, qMin(size, room_));
    if (took > 0) room_ -= took;
    return took;
  }

 private:
  qint64 room_;
};

}  // namespace ui_test
