// The 记录 menu: a capture of every received byte to a file, raw (the bytes as they came) or as
// the area shows them (hexadecimal groups in hexadecimal mode; text without its zero bytes),
// started and stopped by the user, named like saved files in the save folder ("Cap" and the
// time); the menu ends with finding in the area (find_in_received.h). The status strip shows the
// capture's file and size while it runs. Threads: see frm_main.h.
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>

#include "ui/kit/files/stamped_file.h"
#include "ui/window/frm_main.h"

namespace ui {
namespace {

const QString kCaptureForm = QStringLiteral("capture/form");
const QString kRaw = QStringLiteral("raw");
const QString kShown = QStringLiteral("shown");

}  // namespace

void TFrmMain::BuildCaptureMenu() {
  StartCaptureAction.setText(QStringLiteral("开始捕获到文件"));
  StartCaptureAction.setObjectName(QStringLiteral("StartCapture"));
  StartCaptureAction.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  connect(&StartCaptureAction, &QAction::triggered, this, &TFrmMain::StartCapture);
  StopCaptureAction.setText(QStringLiteral("停止捕获"));
  StopCaptureAction.setObjectName(QStringLiteral("StopCapture"));
  StopCaptureAction.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
  connect(&StopCaptureAction, &QAction::triggered, this, [this] {
    DetachCapture();
    Capture.Stop();
    ShowCapture();
  });
  Menus.Capture->addAction(&StartCaptureAction);
  Menus.Capture->addAction(&StopCaptureAction);
  Menus.Capture->addSeparator();

  CaptureRaw = Settings.Value(kCaptureForm, kRaw).toString() != kShown;
  auto* forms = new QActionGroup(Menus.Capture);
  for (const bool raw : {true, false}) {
    QAction* item = Menus.Capture->addAction(raw ? QStringLiteral("格式：原始字节")
                                                 : QStringLiteral("格式：与显示相同"));
    item->setObjectName(raw ? QStringLiteral("CaptureForm Raw")
                            : QStringLiteral("CaptureForm Shown"));
    item->setCheckable(true);
    item->setChecked(raw == CaptureRaw);
    forms->addAction(item);
    connect(item, &QAction::triggered, this, [this, raw] {
      CaptureRaw = raw;
      Settings.SetValue(kCaptureForm, raw ? kRaw : kShown);
      Settings.Sync();
    });
  }

  CaptureLabel.setParent(this);  // joins the strip when first shown, as the others do
  CaptureLabel.setObjectName(QStringLiteral("CaptureLabel"));
  CaptureLabel.hide();
  connect(&Capture, &CaptureFile::Flushed, this, &TFrmMain::ShowCapture);
  connect(&Capture, &CaptureFile::Failed, this,
          [this](const QString& Name, const QString& Reason, qint64 Unsaved) {
            DetachCapture();
            CaptureFailure = QStringLiteral("捕获已停止：%1").arg(Reason);
            ShowCapture();
            const QString lost =
                Unsaved > 0 ? QStringLiteral("已收到的最后 %1 字节未能写入文件。\n").arg(Unsaved)
                            : QString();
            // Told after this turn: the failure can come from inside the received-data event.
            QMetaObject::invokeMethod(
                this,
                [this, Name, Reason, lost] {
                  MessageBox(
                      QStringLiteral("捕获已停止：无法写入文件 %1\n%2\n%3 串口和接收区照常工作。")
                          .arg(QDir::toNativeSeparators(Name), Reason, lost),
                      QStringLiteral("警告"), QMessageBox::Warning);
                },
                Qt::QueuedConnection);
          });
  OpenCaptureFile = [this](QString& Name, QString& Reason) -> std::unique_ptr<QFileDevice> {
    auto file = std::make_unique<QFile>();
    const bool opened =
        OpenStampedFile(*file, edPath.text(), QStringLiteral("Cap"), SaveClock(),
                        CaptureRaw ? QStringLiteral(".bin") : QStringLiteral(".txt"), Reason);
    Name = file->fileName();
    if (!opened) return nullptr;
    return file;
  };
  ShowCapture();
}

void TFrmMain::StartCapture() {
  DetachCapture();
  Capture.Stop();
  QString name;
  QString reason;
  std::unique_ptr<QFileDevice> file = OpenCaptureFile(name, reason);
  if (!file) {
    ShowErrorBox(QStringLiteral("Cannot create file \"%1\". %2")
                     .arg(QDir::toNativeSeparators(name), reason));
    return;
  }
  CaptureFailure.clear();
  Capture.Start(std::move(file));
  if (Capture.Active()) {
    // A raw capture takes every chunk as it came; the other takes what the area shows.
    if (CaptureRaw) {
      Received.Add(CaptureFeeding);
    } else {
      Display.SetShownCopy(&CaptureFeeding);
    }
  }
  ShowCapture();
}

void TFrmMain::DetachCapture() {
  Received.Remove(CaptureFeeding);
  Display.SetShownCopy(nullptr);
}

void TFrmMain::ShowCapture() {
  StopCaptureAction.setEnabled(Capture.Active());
  QString text = CaptureFailure;
  if (Capture.Active()) {
    text = QStringLiteral("捕获 %1：%2")
               .arg(QFileInfo(Capture.FileName()).fileName(),
                    QLocale::system().formattedDataSize(Capture.Size()));
    CaptureLabel.setToolTip(QDir::toNativeSeparators(Capture.FileName()));
  }
  CaptureLabel.setText(text);
  if (text.isEmpty()) {
    CaptureLabel.hide();
    return;
  }
  if (CaptureLabel.parent() != statusBar()) statusBar()->addWidget(&CaptureLabel);
  CaptureLabel.show();
}

}  // namespace ui
