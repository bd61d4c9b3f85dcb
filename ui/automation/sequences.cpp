// Threads: see sequences.h.
#include "ui/automation/sequences.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QTimer>
#include <utility>

#include "ui/kit/words.h"
#include "ui/send/quick_sends.h"

namespace ui {
namespace {

// Ties the stored list, the menu, the dialog and the status strip to one SequenceRunner. The
// constructor reads the list from the settings and connects the runner's signals; changes from the
// dialog go through SetList, which saves and rebuilds the menu. Start hands a sequence to the
// runner, whose Progress and Ended signals then drive the strip and the stop controls. The runner
// works on its own copy, so list_ may change during a run.
const QString kSequencesKey = QStringLiteral("automation/sequences");

// Lists the words and arguments ReadStep accepts, so a new kind of step needs a place here as
// well.
const QString kSequencesNote = Words::tr(
    "每个序列以一行 sequence<Tab>名称<Tab>轮数（数字或 forever）开始，其后每行一步，各项以 Tab "
    "分开：\n"
    "send 文本 · send-hex 十六进制 · quick 快捷发送名称 · wait 毫秒 · expect 类型（text/regex/hex）"
    " 模式 超时毫秒 · dtr on/off · rts on/off · break。以 # 开头的行为注释。");

QString RoundsText(const SequenceRunner& runner) {
  const int rounds = runner.Current().rounds;
  return rounds == Sequence::kUntilStopped
             ? Words::tr("第 %1 轮（直到停止）").arg(runner.RoundNumber())
             : Words::tr("第 %1/%2 轮").arg(runner.RoundNumber()).arg(rounds);
}

}  // namespace

// The runner and the actions are members with this object as parent: they are destroyed before the
// QObject base, and so leave its children before it deletes them.
Sequences::Sequences(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip, QWidget& Window,
                     ReceivedConsumers& Received, SequenceCalls Calls,
                     std::function<void(const QString& Text)> Warn)
    : QObject(&Window),
      settings_(Settings),
      strip_(Strip),
      window_(Window),
      warn_(std::move(Warn)),
      runner_(Received, std::move(Calls), this),
      dialogAction_(this),
      stopAction_(this) {
  QStringList bad;
  list_ = SequencesFromText(settings_.Value(kSequencesKey).toString(), &bad);
  if (!bad.isEmpty()) {
    const QString message = Words::tr("保存的序列中有 %1 行无法读取，已保留其余 %2 个序列。\n%3")
                                .arg(bad.size())
                                .arg(list_.size())
                                .arg(BadLinesText(bad));
    // Put off to the event loop, so no box opens from inside the constructor; with this as
    // context, the call is dropped if the object goes first.
    QTimer::singleShot(0, this, [this, message] { warn_(message); });
  }
  if (!Menu.isEmpty()) Menu.addSeparator();
  dialogAction_.setText(Words::tr("序列…"));
  dialogAction_.setObjectName(QStringLiteral("Sequences"));
  connect(&dialogAction_, &QAction::triggered, this, &Sequences::OpenDialog);
  Menu.addAction(&dialogAction_);
  runMenu_ = Menu.addMenu(Words::tr("运行序列"));
  runMenu_->setObjectName(QStringLiteral("RunSequenceMenu"));
  stopAction_.setText(Words::tr("停止序列"));
  stopAction_.setObjectName(QStringLiteral("StopSequence"));
  stopAction_.setEnabled(false);
  connect(&stopAction_, &QAction::triggered, this, &Sequences::Stop);
  Menu.addAction(&stopAction_);

  StripPart.setObjectName(QStringLiteral("SequenceStrip"));
  StateLabel.setObjectName(QStringLiteral("SequenceState"));
  StopButton.setObjectName(QStringLiteral("SequenceStop"));
  StopButton.setText(Words::tr("停止"));
  StopButton.setToolTip(Words::tr("停止序列"));
  auto* layout = new QHBoxLayout(&StripPart);  // owned by the part
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes the label and the button children of StripPart. Both are declared after it,
  // so they are destroyed first and are gone from it when it deletes its children.
  layout->addWidget(&StateLabel);
  layout->addWidget(&StopButton);
  connect(&StopButton, &QToolButton::clicked, this, &Sequences::Stop);
  StripPart.hide();

  connect(&runner_, &SequenceRunner::Progress, this, &Sequences::ShowProgress);
  connect(&runner_, &SequenceRunner::Ended, this, &Sequences::Ended);
  FillMenu();
}

void Sequences::SetList(SequenceList List) {
  list_ = std::move(List);
  settings_.SetValue(kSequencesKey, SequencesToText(list_));
  settings_.Sync();
  // Must follow the change of list_, as the old items hold indexes into the old list.
  FillMenu();
  if (dialog_) dialog_->Refresh();
}

void Sequences::FillMenu() {
  runMenu_->clear();  // deletes the items it made
  for (std::size_t index = 0; index < list_.size(); ++index) {
    QString title = list_[index].name;
    // A single & in a menu title marks a shortcut letter; "A&B" is passed as "A&&B" and shown as
    // "A&B".
    title.replace(u'&', QStringLiteral("&&"));
    QAction* item = runMenu_->addAction(title, this, [this, index] { Start(int(index)); });
    item->setObjectName(QStringLiteral("RunSequence %1").arg(index + 1));
    // Index 0 gets Ctrl+Shift+1 and index 8 Ctrl+Shift+9; items from the tenth on have no
    // shortcut.
    if (index < 9)
      item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_1 + int(index))));
  }
  if (list_.empty()) runMenu_->addAction(Words::tr("（无）"))->setEnabled(false);
}

void Sequences::Start(int Index) {
  if (Index < 0 || std::size_t(Index) >= list_.size()) return;
  // If one is running, the runner first emits Ended with Replaced, then the new one's Progress.
  runner_.Start(list_[std::size_t(Index)]);
}

void Sequences::ShowProgress() {
  if (!runner_.Running()) return;
  stopAction_.setEnabled(true);
  const Sequence& sequence = runner_.Current();
  // Counts from 1, so step 3 of 3 is read at index 2 below. This needs at least one step, which
  // SequencesFromText ensures for the sequences it returns.
  const int step = std::min(runner_.StepNumber(), int(sequence.steps.size()));
  StateLabel.setText(
      Words::tr("序列“%1”：第 %2/%3 步 %4，%5")
          .arg(sequence.name)
          .arg(step)
          .arg(sequence.steps.size())
          .arg(StepDescription(sequence.steps[std::size_t(step - 1)]), RoundsText(runner_)));
  StopButton.show();
  // Adding makes the strip the part's parent, so this happens once; later runs only show it again.
  if (StripPart.parent() != &strip_) strip_.addWidget(&StripPart);
  StripPart.show();
}

void Sequences::Ended(SequenceEnd How, const QString& Why) {
  stopAction_.setEnabled(false);
  StopButton.hide();
  if (How == SequenceEnd::Replaced) return;  // the next one's progress follows
  // Finish leaves the runner's sequence in place, so Current is still the one that ended.
  const QString name = runner_.Current().name;
  // Name and reason go into one arg call, so a "%2" inside the name is not taken for the reason's
  // place.
  const QString text = How == SequenceEnd::Completed ? Words::tr("序列“%1”已完成").arg(name)
                       : How == SequenceEnd::Stopped
                           ? Words::tr("序列“%1”已停止").arg(name)
                           : Words::tr("序列“%1”已停止：%2").arg(name, Why);
  StateLabel.setText(text);
  if (StripPart.parent() != &strip_) strip_.addWidget(&StripPart);
  StripPart.show();
  // Comes last, so the strip already tells the outcome when the box is asked for.
  if (How == SequenceEnd::Failed) warn_(text);
}

void Sequences::OpenDialog() {
  // Made once; its callbacks read list_ when called, so they stay right after the list changes.
  if (!dialog_) {
    ListTextForm form;
    form.kind = Words::tr("序列");
    form.note = kSequencesNote;
    form.text = [this] { return SequencesToText(list_); };
    // All or nothing: one bad line leaves the list as it was. Empty text has no bad lines and so
    // clears the list.
    form.apply = [this](const QString& Text) {
      QStringList bad;
      SequenceList list = SequencesFromText(Text, &bad);
      if (bad.isEmpty()) SetList(std::move(list));
      return bad;
    };
    // Takes what reads even beside bad lines: two good sequences and one bad line give Taken 2 and
    // one reason. Equal names are not merged.
    form.append = [this](const QString& Text, qsizetype& Taken) {
      QStringList bad;
      const SequenceList read = SequencesFromText(Text, &bad);
      Taken = qsizetype(read.size());
      if (!read.empty()) {
        SequenceList list = list_;
        list.insert(list.end(), read.begin(), read.end());
        SetList(std::move(list));
      }
      return bad;
    };
    dialog_ = std::make_unique<ListTextDialog>(std::move(form), &window_);
    dialog_->setObjectName(QStringLiteral("SequencesDialog"));
  }
  dialog_->Refresh();
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

}  // namespace ui
