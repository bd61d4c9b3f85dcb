// The answer rules (answer_rule.h) at work, as the 自动 menu offers them (应答规则…): the list
// kept between runs (under "automation/rules", in its file form), the dialog that edits, imports
// and exports it, and the matching. While a rule is enabled this is among the received chunks'
// consumers; with none it is not, and costs nothing per byte. A match highlights its line and is
// counted at once (the counts show in the status strip, a few times a second); its reply, beep
// and capture or auto-send change wait for the event loop's next turn, after the chunk has gone
// to every consumer (a capture may not join the consumers while a chunk is handed out), in the
// order the matches came.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/automation/answer_rule.h"
#include "ui/automation/list_text_dialog.h"
#include "ui/automation/pattern_set.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"
#include "ui/receive/receive_area/receive_log_view.h"
#include "ui/receive/receive_display.h"
#include "ui/receive/view_options.h"

namespace ui {

// What the rules ask of the window.
struct AnswerRulesWindow {
  // Puts a reply on the line as a quick send goes: text with the line ending, digits with the
  // checksum.
  std::function<void(const QString& Content, bool Hex)> Send;
  std::function<void()> StartCapture;  // nothing when one runs already
  std::function<void()> StopCapture;
  std::function<void()> StopAutoSend;
  std::function<void()> Beep;
  std::function<void(const QString& Text)> Warn;  // a box of the window
};

class AnswerRules : public QObject, public ReceivedBytesConsumer {
 public:
  // How often the strip's counts follow the matches.
  static constexpr int kCountRedrawMs = 200;

  // Menu: where the dialog's item goes. Display and Area: where the matching line shows; View:
  // the device's encoding (the rules follow its changes). Window: the dialog's parent.
  AnswerRules(SettingsStore& Settings, QMenu& Menu, QStatusBar& Strip, QWidget& Window,
              ReceivedConsumers& Received, const ReceiveDisplay& Display, TReceiveLogView& Area,
              ViewOptions& View, AnswerRulesWindow Calls);
  ~AnswerRules() override;

  const AnswerRuleList& Rules() const { return rules_; }
  // The list becomes Rules, kept, and the counts start again.
  void SetRules(AnswerRuleList Rules);
  // The matches of each rule since the list was last set.
  const std::vector<qint64>& Counts() const { return counts_; }
  void OpenDialog();
  ListTextDialog* Dialog() const { return dialog_.get(); }
  QLabel& CountLabel() { return countLabel_; }

  void TakeReceived(QByteArrayView Chunk, qint64 ReadTime) override;

 private:
  // The enabled rules' patterns in the encoding now; registered while there are any.
  void Compile();
  void Matched(std::size_t Rule, QByteArrayView Chunk, qsizetype At);
  void DoPending();
  void ShowCounts();
  // The area's line that holds the chunk's byte At, now that the chunk has been shown.
  qint64 ShownLineOf(QByteArrayView Chunk, qsizetype At) const;

  SettingsStore& settings_;
  QStatusBar& strip_;
  QWidget& window_;
  ReceivedConsumers& received_;
  const ReceiveDisplay& display_;
  TReceiveLogView& area_;
  ViewOptions& view_;
  AnswerRulesWindow calls_;
  AnswerRuleList rules_;
  std::vector<qint64> counts_;
  std::optional<PatternSet> patterns_;  // of the enabled rules
  std::vector<std::size_t> ruleOf_;     // a pattern's rule
  bool registered_ = false;
  bool afterCr_ =
      false;  // the last byte taken was a CR: an LF first in the next chunk ends nothing
  std::vector<std::size_t> pending_;  // rules whose actions wait for the next turn
  QAction dialogAction_;
  QLabel countLabel_;
  QTimer countRedraw_;
  std::unique_ptr<ListTextDialog> dialog_;  // made when first opened
};

}  // namespace ui
