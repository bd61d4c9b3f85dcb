// What a send puts on the line, and what it leaves behind. The 发送 menu's 行尾 and 校验 items,
// kept between runs: the line ending goes after each text send, the checksum after each
// hexadecimal send, computed over its bytes; both are off at first, so that sends go out as they
// always have. The history of texts sent by hand (walked in the send area with Ctrl+Up/Down),
// written to the settings a little after a send that changed it, and the send area's tooltip,
// which says what the history keeps. The send panel, the auto-send timer and the quick sends
// all make their bytes here.
//
// Threads: main thread only.
#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "ui/kit/conversions/checksum.h"
#include "ui/kit/conversions/send_line_end.h"
#include "ui/kit/conversions/text_encoding.h"
#include "ui/kit/setting_binders.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/send/send_history.h"

namespace ui {

class SendOptions {
 public:
  // How long after a send that changed the history it reaches the settings: a run of sends
  // costs one write of the file, not one each.
  static constexpr int kHistoryWriteMs = 2000;

  // Menu: where the items go. SendArea and HexBox: the send area and the box that says it holds
  // hexadecimal digits; the area's tooltip is this object's. Encoding: the device's text
  // encoding as it is at the send.
  SendOptions(QMenu& Menu, SettingsStore& Settings, QPlainTextEdit& SendArea,
              const QCheckBox& HexBox, std::function<TextEncoding()> Encoding);
  ~SendOptions();  // a history not yet written is written now
  SendOptions(const SendOptions&) = delete;
  SendOptions& operator=(const SendOptions&) = delete;

  SendLineEnd LineEnd() const;     // after each text send
  Checksum FrameChecksum() const;  // after each hexadecimal send
  // The send area's bytes as a send puts them on the line.
  std::string SendAreaOutput() const;
  // A text kept elsewhere (a quick send) as the send area would send it: in the encoding, each
  // line break as CR LF.
  std::string TextOutput(const QString& Text, bool Hex) const;
  // Typed text (encoded) or hexadecimal digits as a send puts them on the line: the line ending
  // or the checksum added. Nothing to send stays nothing.
  std::string SendOutput(const QByteArray& Text, bool Hex) const;

  // A text sent by hand joins the history: written to the settings kHistoryWriteMs after a send
  // that changed it (KeepHistory writes it at once).
  void RememberSent(const QString& Text);
  void KeepHistory();
  SendHistory& History() { return history_; }

 private:
  // The send area's tip says what the history keeps, and whether the last send was too long.
  void ShowHistoryTip(bool LastTooLong);

  SettingsStore& settings_;
  QPlainTextEdit& sendArea_;
  const QCheckBox& hexBox_;
  std::function<TextEncoding()> encoding_;
  ChoiceItems lineEnds_;
  ChoiceItems checksums_;
  SendHistory history_;
  bool historyUnsaved_ = false;  // the history changed since it was last written
  QTimer historyWrite_;
};

}  // namespace ui
