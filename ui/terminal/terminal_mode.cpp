// Terminal mode: see terminal_mode.h.
#include "ui/terminal/terminal_mode.h"
#include "ui/kit/words.h"

#include <QEvent>

namespace ui {
namespace {

const QString kOn = QStringLiteral("terminal/on");
const QString kBackspace = QStringLiteral("terminal/backspace");

// The order is that of kBackspaceByteNames: DEL at 0, BS at 1. Backspace() tells the choice by
// that index, so a change of the table's order must be followed there.
std::vector<Choice> BackspaceChoices() {
  std::vector<Choice> choices;
  for (const auto& entry : kBackspaceByteNames) {
    const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
    choices.push_back(Choice{entry.value == BackspaceByte::Del ? QStringLiteral("DEL (0x7F)")
                                                               : QStringLiteral("BS (0x08)"),
                             QStringLiteral("Backspace ") + name, name});
  }
  return choices;
}

}  // namespace

// The view is given the area's parent, so both share one coordinate system and the area's geometry
// fits the view as it is.
TerminalMode::TerminalMode(SettingsStore& Settings, QMenu& Menu, QWidget& Area,
                           ReceivedConsumers& Received, TerminalWindow Window, QObject* Parent)
    : QObject(Parent),
      area_(Area),
      received_(Received),
      window_(std::move(Window)),
      view_(Area.parentWidget(), Area.font(),
            TerminalViewHooks{
                [this](std::string_view Bytes) {
                  if (window_.Send) window_.Send(Bytes);
                },
                [this] {
                  // Gathered anew at each call, so a changed line ending, Backspace byte or
                  // encoding holds from the next call on. A hook that is not set leaves that
                  // option's default, such as UTF-8 for the encoding.
                  KeyBytesOptions options;
                  if (window_.LineEnd) options.enter = window_.LineEnd();
                  options.backspace = Backspace();
                  if (window_.Encoding) options.encoding = window_.Encoding();
                  return options;
                },
                [this](qsizetype Bytes) { return window_.AskPaste && window_.AskPaste(Bytes); }}),
      switch_(&Menu) {
  view_.hide();
  switch_.setText(Words::tr("终端模式"));
  switch_.setObjectName(QStringLiteral("TerminalMode"));
  switch_.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
  // The window's shortcut works from inside the screen too.
  switch_.setShortcutContext(Qt::WindowShortcut);
  view_.LeaveToWindow(switch_.shortcut());
  Menu.addSeparator();
  Menu.addAction(&switch_);
  QMenu* backspace = Menu.addMenu(Words::tr("终端退格键"));
  backspace->setObjectName(QStringLiteral("TerminalBackspaceMenu"));
  // A change needs no action here: Backspace() reads the choice whenever the options are gathered.
  backspace_.emplace(*backspace, Settings, kBackspace, BackspaceChoices(), [](int) {});
  area_.installEventFilter(this);
  BindSwitch(switch_, Settings, kOn, false, [this](bool On) { Switch(On); });
  // Brings the mode in line with the switch as it stands now; Switch does nothing when registered_
  // already agrees.
  Switch(switch_.isChecked());
}

TerminalMode::~TerminalMode() {
  area_.removeEventFilter(this);
  if (registered_) received_.Remove(*this);
}

BackspaceByte TerminalMode::Backspace() const {
  return backspace_ && backspace_->Chosen() == 1 ? BackspaceByte::Bs : BackspaceByte::Del;
}

// registered_ tells whether the mode is in force, so a repeated call neither adds the consumer
// twice nor removes one that was not added.
void TerminalMode::Switch(bool On) {
  if (On && !registered_) {
    received_.Add(*this);
    registered_ = true;
    view_.setGeometry(area_.geometry());
    view_.show();
    view_.raise();
    view_.setFocus();
  } else if (!On && registered_) {
    received_.Remove(*this);
    registered_ = false;
    // Asked before hide, which takes the focus away. The area gets the focus only if the screen
    // had it, so focus held by another control stays there.
    const bool focused = view_.hasFocus();
    view_.hide();
    if (focused) area_.setFocus();
  }
}

// The screen lies over the area and follows its place as the window's layout moves it.
bool TerminalMode::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &area_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    view_.setGeometry(area_.geometry());
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
