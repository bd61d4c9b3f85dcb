// Terminal mode (显示 → 终端模式, Ctrl+Shift+T, kept between runs): the receive area becomes a
// terminal screen (terminal_view.h) over the area's place, and what is typed there goes to the
// port at once. The area's log stays underneath and keeps receiving, so leaving the mode shows
// everything that came meanwhile; the send area, auto-send, file sending, the counters, the
// timestamps of the log and capture go on as they were. The Backspace key's byte (DEL or BS) is
// a choice of the same menu, kept too. While the mode is off the view is not among the received
// chunks' consumers and costs nothing per byte.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/kit/setting_binders.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/kit/traffic.h"
#include "ui/terminal/key_bytes.h"
#include "ui/terminal/terminal_view.h"

namespace ui {

// What terminal mode asks of the window.
struct TerminalWindow {
  std::function<void(std::string_view Bytes)> Send;  // the window's send path (counted in Tx)
  std::function<SendLineEnd()> LineEnd;              // the send options' line ending
  std::function<TextEncoding()> Encoding;            // the device's encoding
  // Asked before a paste of more than TerminalView::kAskAboveBytes goes out: true to send.
  std::function<bool(qsizetype Bytes)> AskPaste;
};

class TerminalMode : public QObject, private ReceivedBytesConsumer {
  Q_OBJECT

 public:
  // Area: the receive area, whose place, font and palette the screen takes.
  TerminalMode(SettingsStore& Settings, QMenu& Menu, QWidget& Area, ReceivedConsumers& Received,
               TerminalWindow Window, QObject* Parent);
  ~TerminalMode() override;

  bool On() const { return switch_.isChecked(); }
  TerminalView& View() { return view_; }
  BackspaceByte Backspace() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeReceived(QByteArrayView Chunk, qint64) override { view_.Take(Chunk); }
  void Switch(bool On);

  QWidget& area_;
  ReceivedConsumers& received_;
  TerminalWindow window_;
  TerminalView view_;
  QAction switch_;
  std::optional<ChoiceItems> backspace_;  // in its submenu, after the switch
  bool registered_ = false;
};

}  // namespace ui
