// Threads: see script_output_pane.h.
#include "ui/automation/script_output_pane.h"
#include "ui/kit/words.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ui {

// Builds the output window, a read-only text area above a row with the state, the clear button and
// the stop button, and keeps it up to date. The pane knows nothing of the script itself: a click
// on stop only emits StopClicked, and the caller reports back through ShowState, which alone
// enables the button. The child widgets are members, so they are gone before QWidget's destructor
// would delete its children.
ScriptOutputPane::ScriptOutputPane(QWidget& Window)
    : QWidget(&Window, Qt::Window),
      text_(this),
      state_(this),
      stop_(Words::tr("停止脚本"), this),
      clear_(Words::tr("清除"), this) {
  setObjectName(QStringLiteral("ScriptOutputPane"));
  setWindowTitle(Words::tr("脚本输出"));
  text_.setObjectName(QStringLiteral("ScriptOutput"));
  text_.setReadOnly(true);
  text_.setMaximumBlockCount(kMostLines);
  text_.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_.setLineWrapMode(QPlainTextEdit::NoWrap);
  stop_.setObjectName(QStringLiteral("ScriptOutputStop"));
  stop_.setEnabled(false);
  state_.setObjectName(QStringLiteral("ScriptOutputState"));
  auto* buttons = new QHBoxLayout;  // owned by the pane's layout
  buttons->addWidget(&state_, 1);
  buttons->addWidget(&clear_);
  buttons->addWidget(&stop_);
  auto* layout = new QVBoxLayout(this);  // owned by the pane
  layout->addWidget(&text_, 1);
  layout->addLayout(buttons);
  resize(560, 320);
  connect(&stop_, &QPushButton::clicked, this, &ScriptOutputPane::StopClicked);
  connect(&clear_, &QPushButton::clicked, &text_, &QPlainTextEdit::clear);
}

void ScriptOutputPane::AppendLine(const QString& Line) {
  QScrollBar& bar = *text_.verticalScrollBar();
  // Taken before appending, which can raise the maximum: a view at its end follows the new line,
  // one scrolled up stays put.
  const bool atEnd = bar.value() == bar.maximum();
  text_.appendPlainText(Line);
  if (atEnd) bar.setValue(bar.maximum());
}

void ScriptOutputPane::ShowState(const QString& State, bool Running) {
  state_.setText(State);
  stop_.setEnabled(Running);
}

}  // namespace ui
