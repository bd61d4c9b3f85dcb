/*
 * Shows one strip label for a file being written and queues a warning box when writing fails; Show
 * falls back on failure_, which Failed sets and Began clears.
 */
#include "ui/receive/capture/file_state.h"
#include "ui/kit/words.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <utility>

namespace ui {

// The label is a member with the strip as its parent, so this object must be destroyed before the
// strip.
FileState::FileState(QStatusBar& Strip, const QString& ObjectName, QString Word, MessageBoxCall Box)
    : strip_(Strip), label_(&Strip), word_(std::move(Word)), box_(std::move(Box)) {
  label_.setObjectName(ObjectName);
  label_.hide();
}

void FileState::Show(const QString& FileName, qint64 Size) {
  QString text = failure_;
  if (!FileName.isEmpty()) {
    text =
        Words::tr("%1 %2：%3")
            .arg(word_, QFileInfo(FileName).fileName(), QLocale::system().formattedDataSize(Size));
    label_.setToolTip(QDir::toNativeSeparators(FileName));
  }
  label_.setText(text);
  if (text.isEmpty()) {
    label_.hide();
    return;
  }
  // The label is the strip's child from construction, so its parent cannot tell whether it has
  // joined the row.
  if (!inRow_) {
    strip_.addWidget(&label_);
    inRow_ = true;
  }
  label_.show();
}

void FileState::Failed(QObject& Context, const QString& Name, const QString& Reason,
                       const QString& Lost) {
  const QString stopped = word_ + Words::tr("已停止");
  failure_ = Words::tr("%1：%2").arg(stopped, Reason);
  Show({}, 0);
  const QString text = Words::tr("%1：无法写入文件 %2\n%3\n%4 串口和接收区照常工作。")
                           .arg(stopped, QDir::toNativeSeparators(Name), Reason,
                                Lost.isEmpty() ? QString() : Lost + u'\n');
  // The call holds copies of the box and the text, and Qt drops it when Context is destroyed
  // first.
  QMetaObject::invokeMethod(
      &Context, [box = box_, text] { box(text, Words::tr("警告"), QMessageBox::Warning); },
      Qt::QueuedConnection);
}

}  // namespace ui
