// The send panel: the send area as text or as hexadecimal digits, with the button, Alt+S or the
// auto-send timer, the Tx counter, and text files chosen and sent. Threads: see frm_main.h;
// the file's pieces go out from the same event loop (file_sender.h).
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/sending_file.h"
#include "ui/kit/words.h"
#include "ui/window/frm_main.h"

namespace ui {

void TFrmMain::ConnectSendPanel() {
  connect(&btnSend, &QPushButton::clicked, this, &TFrmMain::btnSendClick);
  Memo2.installEventFilter(&Memo2KeyFilter);
  connect(&Button1, &QPushButton::clicked, this, &TFrmMain::Button1Click);
  connect(&cbAutoSend, &QCheckBox::toggled, this, &TFrmMain::cbAutoSendClick);
  // A typed number outside the range is pulled to the nearest bound when the field is left.
  SpinEdit1.setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  connect(&SpinEdit1, &QSpinBox::valueChanged, this, &TFrmMain::SpinEdit1Change);
  Timer1.setTimerType(Qt::PreciseTimer);  // periods of a few milliseconds are kept
  connect(&Timer1, &QTimer::timeout, this, &TFrmMain::Timer1Timer);
  connect(&Button3, &QPushButton::clicked, this, &TFrmMain::Button3Click);
  connect(&Button4, &QPushButton::clicked, this, &TFrmMain::Button4Click);

  // A file's next pieces go when the send worker has written the last ones.
  Comm1->SetOnSendDataEmpty([this](serial::TComm&) { FileSending.SendQueueEmpty(); });
  // Opening or closing the port ends a file under way: its rest belongs to the port it started
  // on, and a closed port never reports its queue empty again.
  connect(&btnSwitch, &QPushButton::clicked, this, [this] { FileSending.Stop(); });

  if (!ExecuteOpenDialog1) {
    ExecuteOpenDialog1 = [this]() -> std::optional<QString> {
      if (OpenDialog1.exec() != QDialog::Accepted) return std::nullopt;
      const QStringList chosen = OpenDialog1.selectedFiles();
      if (chosen.isEmpty()) return std::nullopt;
      return chosen.front();
    };
  }
}

void TFrmMain::btnSendClick() {
  SendOptionsFeature.RememberSent(Memo2.toPlainText());
  SendText(SendOptionsFeature.SendAreaOutput());
}

void TFrmMain::SendText(std::string_view Text) {
  SendCounted(Text);  // a refused send is not reported
}

bool TFrmMain::SendCounted(std::string_view Text) {
  if (!Comm1->SendData(Text.data(), Text.size())) return false;
  CountSent(Text.size());
  Sent.Hand(QByteArrayView(Text.data(), qsizetype(Text.size())),
            QDateTime::currentMSecsSinceEpoch());
  return true;
}

void TFrmMain::Memo2KeyDown(quint16& Key, TShiftState Shift) {
  if (Shift == TShiftState(ssAlt) && Key == VK_S && btnSend.isEnabled()) btnSendClick();
  // Ctrl+Up and Ctrl+Down walk the texts sent by hand; plain arrows keep moving the caret.
  if (Shift == TShiftState(ssCtrl) && (Key == VK_UP || Key == VK_DOWN)) {
    const std::optional<QString> text =
        Key == VK_UP ? SendOptionsFeature.History().Older(Memo2.toPlainText())
                     : SendOptionsFeature.History().Newer();
    Key = 0;
    if (!text) return;
    Memo2.setPlainText(*text);
    Memo2.moveCursor(QTextCursor::End);
  }
}

void TFrmMain::Button1Click() {
  Memo2.clear();
}

void TFrmMain::cbAutoSendClick() {
  SetTimer1Enabled(cbAutoSend.isChecked());
  SpinEdit1.setEnabled(!cbAutoSend.isChecked());
}

void TFrmMain::SpinEdit1Change() {
  Timer1.setInterval(SpinEdit1.value());
}

void TFrmMain::Timer1Timer() {
  // The send runs whether or not the port is open; a closed port refuses it.
  if (Memo2.document()->isEmpty()) return;
  const std::string bytes = SendOptionsFeature.SendAreaOutput();
  // A line that drains slower than the timer fills would grow the send queue without end: while
  // more than a second of line time still waits (and more than this tick), the tick is skipped.
  const std::size_t bound = std::max<std::size_t>(Comm1->BaudRate() / 10, bytes.size());
  if (Comm1->SendQueueBytes() > bound) {
    SkippedTicksFeature.CountOne();
    return;
  }
  SendText(bytes);
}

void TFrmMain::Button3Click() {
  if (const std::optional<QString> chosen = ExecuteOpenDialog1())
    edSendFile.setText(QDir::toNativeSeparators(*chosen));
}

void TFrmMain::Button4Click() {
  const QString name = edSendFile.text();
  if (QFileInfo(name).isFile()) SendFile(name);
}

void TFrmMain::SendFile(const QString& FileName) {
  // Only the length the file has now is sent (FileSender); on Windows nobody may write to it
  // while it goes out.
  platform::SendingFile opened = platform::SendingFile::Open(FileName.toStdString());
  auto file = std::make_unique<QFile>(FileName);
  if (!opened.IsOpen()) {
    // The system's words come in its code page (the ANSI one on Windows), not in UTF-8.
    ShowErrorBox(QStringLiteral("Cannot open file \"%1\". %2")
                     .arg(FileName, QString::fromLocal8Bit(opened.Failure().Message())));
    return;
  }
  if (!file->open(opened.Descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ShowErrorBox(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file->errorString()));
    return;
  }
  opened.Release();  // the QFile closes it now
  FileSending.Add(std::move(file), FileName);
  FileProgressFeature.Show();
}

void TFrmMain::ReportFileCutShort(const QString& FileName, const QString& Reason, qint64 Handed,
                                  qint64 Total) {
  const QString handed = QStringLiteral("%1 of the file's %2 bytes were handed to the port")
                             .arg(QString::number(Handed), QString::number(Total));
  if (!Reason.isEmpty()) {
    QString text = QStringLiteral("Cannot read file \"%1\". %2").arg(FileName, Reason);
    if (Handed > 0) text += QStringLiteral(". %1; the rest was not sent").arg(handed);
    ShowErrorBox(text);
    return;
  }
  // Tx counted every piece the port took; those still queued when it closed never left.
  MessageBox(
      Words::tr("文件没有发送完：%1\n %2 字节中的 %3 字节已交给串口，其余没有发送。\n "
                "串口关闭时仍在发送队列中的数据已丢弃。")
          .arg(QDir::toNativeSeparators(FileName), QString::number(Total), QString::number(Handed)),
      Words::tr("警告"), QMessageBox::Warning);
}

}  // namespace ui
