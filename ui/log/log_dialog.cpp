/*
 * Edits the log options in a modal-style form: the constructor fills the widgets from a
 * LogSettings, and accepting the dialog emits Taken with a new one, while cancelling emits
 * nothing. Settings() alone reads the widgets back, for the accepted result and for the example
 * file name alike, so the example follows the same defaults as the result. ShowExample() runs
 * again whenever the pattern or the format changes.
 */
#include "ui/log/log_dialog.h"
#include "ui/kit/words.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace ui {
namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// A spin box shows its special text at its minimum, so 0 reads as `none` (不限) rather than as "0
// MB".
void Limits(QSpinBox& box, int most, const QString& none, const QString& suffix,
            const QString& name) {
  box.setRange(0, most);
  box.setSpecialValueText(none);
  box.setSuffix(suffix);
  box.setObjectName(name);
}

}  // namespace

LogDialog::LogDialog(const LogSettings& Log, QString SaveFolder, QString Port, FolderDialog Picker,
                     QWidget* Parent)
    : QDialog(Parent),
      saveFolder_(std::move(SaveFolder)),
      port_(std::move(Port)),
      picker_(std::move(Picker)),
      startWithPort_(Words::tr("端口打开时开始记录（重连后接着写同一个文件）"), this),
      folder_(this),
      pattern_(this),
      example_(this),
      maxMegabytes_(this),
      atMidnight_(Words::tr("每天零点换新文件"), this),
      form_(this),
      keepFiles_(this),
      keepDays_(this) {
  setWindowTitle(Words::tr("日志设置"));
  setObjectName(QStringLiteral("LogDialog"));
  startWithPort_.setObjectName(QStringLiteral("LogStartWithPort"));
  startWithPort_.setChecked(Log.StartWithPort);
  folder_.setObjectName(QStringLiteral("LogFolder"));
  folder_.setPlaceholderText(Words::tr("与保存文件夹相同"));
  folder_.setText(Log.Folder);
  auto* browse = new QPushButton(QStringLiteral("…"), this);
  browse->setObjectName(QStringLiteral("LogFolderBrowse"));
  connect(browse, &QPushButton::clicked, this, &LogDialog::PickFolder);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(&folder_);
  folderRow->addWidget(browse);
  pattern_.setObjectName(QStringLiteral("LogPattern"));
  pattern_.setText(Log.Pattern);
  pattern_.setToolTip(
      Words::tr("%port 端口，%Y 年，%y 年的后两位，%m 月，%d 日，%H 时，%M 分，%S 秒，"
                "%n 序号，%% 百分号"));
  example_.setObjectName(QStringLiteral("LogExample"));
  Limits(maxMegabytes_, 1024 * 1024, Words::tr("不限"), QStringLiteral(" MB"),
         QStringLiteral("LogMaxMegabytes"));
  // Kept in bytes but edited in whole megabytes: 10485760 shows as 10.
  maxMegabytes_.setValue(int(Log.MaxBytes / kMegabyte));
  atMidnight_.setObjectName(QStringLiteral("LogAtMidnight"));
  atMidnight_.setChecked(Log.AtMidnight);
  form_.setObjectName(QStringLiteral("LogForm"));
  form_.addItem(Words::tr("原始字节（只有收到的数据）"));
  form_.addItem(Words::tr("文本（每行带时间戳，含发送的数据）"));
  // The index carries the meaning: Settings() reads 1 as text, so the order of the two items above
  // must stay.
  form_.setCurrentIndex(Log.Text ? 1 : 0);
  Limits(keepFiles_, 1000000, Words::tr("不限"), Words::tr(" 个文件"),
         QStringLiteral("LogKeepFiles"));
  keepFiles_.setValue(Log.Keep.Files);
  Limits(keepDays_, 100000, Words::tr("不限"), Words::tr(" 天"), QStringLiteral("LogKeepDays"));
  keepDays_.setValue(Log.Keep.Days);

  auto* form = new QFormLayout;
  form->addRow(&startWithPort_);
  form->addRow(Words::tr("文件夹："), folderRow);
  form->addRow(Words::tr("文件名："), &pattern_);
  form->addRow(QString(), &example_);
  form->addRow(Words::tr("文件达到此大小时换新文件："), &maxMegabytes_);
  form->addRow(&atMidnight_);
  form->addRow(Words::tr("格式："), &form_);
  form->addRow(Words::tr("最多保留："), &keepFiles_);
  form->addRow(Words::tr("最多保留最近："), &keepDays_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The widgets are read at the moment of acceptance, so Taken carries the final edits.
  connect(this, &QDialog::accepted, this, [this] { emit Taken(Settings()); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // Connected only after the widgets are filled, so filling them computes no example; the call
  // below shows the first one. The format matters because the extension comes from the settings.
  connect(&pattern_, &QLineEdit::textChanged, this, &LogDialog::ShowExample);
  connect(&form_, &QComboBox::currentIndexChanged, this, &LogDialog::ShowExample);
  ShowExample();
}

// An emptied pattern falls back to the default one, while an empty folder stays empty, which the
// placeholder explains as the save folder.
LogSettings LogDialog::Settings() const {
  LogSettings log;
  log.StartWithPort = startWithPort_.isChecked();
  log.Folder = folder_.text().trimmed();
  log.Pattern = pattern_.text().isEmpty() ? kDefaultLogPattern : pattern_.text();
  // Multiplied in 64 bits: the box's highest value, 1048576 MB, makes 1099511627776 bytes, far
  // beyond a 32-bit int.
  log.MaxBytes = qint64(maxMegabytes_.value()) * kMegabyte;
  log.AtMidnight = atMidnight_.isChecked();
  log.Text = form_.currentIndex() == 1;
  log.Keep = {keepFiles_.value(), keepDays_.value()};
  return log;
}

// Uses the present time and sequence number 1; the text is not refreshed as the clock moves on.
void LogDialog::ShowExample() {
  const LogSettings log = Settings();
  example_.setText(Words::tr("例如：") + LogFileName(log.Pattern, port_,
                                                     QDateTime::currentDateTime(), 1,
                                                     log.Extension()));
}

// Browsing starts from the folder typed, or from the save folder when none is; the field changes
// only when BrowseForFolder returns true.
void LogDialog::PickFolder() {
  QString chosen;
  const QString start = folder_.text().isEmpty() ? saveFolder_ : folder_.text();
  if (BrowseForFolder(this, Words::tr("日志文件夹"), start, chosen, picker_))
    folder_.setText(chosen);
}

}  // namespace ui
