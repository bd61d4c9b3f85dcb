// Saving the receive area: a new file named after the time of saving in the save folder, and
// the picker that changes that folder. Threads: see frm_main.h.
#include <QFile>

#include <QDir>
#include "ui/kit/files/stamped_file.h"

#include "ui/kit/words.h"
#include "ui/window/frm_main.h"

namespace ui {

void TFrmMain::Button9Click() {
  QString folder;
  if (BrowseForFolder(this, Words::tr("请选择要保存接收数据的目录"), QStringLiteral(" "), folder,
                      FolderPicker)) {
    edPath.setText(folder);
  }
}

void TFrmMain::Button8Click() {
  QFile file;
  QString failure;
  if (!OpenStampedFile(file, edPath.text(), QStringLiteral("Rec"), SaveClock(),
                       QStringLiteral(".txt"), failure)) {
    ShowErrorBox(QStringLiteral("Cannot create file \"%1\". %2")
                     .arg(QDir::toNativeSeparators(file.fileName()), failure));
    return;
  }
  // Told as the system writes paths (Qt's file names use '/' on Windows too).
  const QString name = QDir::toNativeSeparators(file.fileName());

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
  MessageBox(name + Words::tr("\n\n\t已保存"), Words::tr("信息"), QMessageBox::Warning);
}

}  // namespace ui
