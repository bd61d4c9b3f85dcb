// The 显示 menu's options for the receive area, kept between runs:
// - 时间戳: each display line starts with the time its first byte was read, "[hh:mm:ss.zzz] "
//   (the receive worker's time, so a delivery that came late under a flood still shows when the
//   bytes came); in hexadecimal mode a chunk that follows the one before it by more than the
//   packet gap starts a new stamped line, so packets show as lines.
// - 时间戳显示间隔: beside the time, each stamp says how long after the stamp before it the line
//   came, "[hh:mm:ss.zzz +0.013] ".
// - 显示发送的数据: each send the port took (the send area, an auto-send tick, a quick send, a
//   file's piece) shows on a line of its own among what arrived, in the sent colour, stamped when
//   timestamps are on. It is not received data: Rx does not count it and a raw capture leaves it
//   out; a capture of what the area shows holds it.
// - ANSI 颜色 (on at first): the escape sequences in received text are not shown as characters;
//   the text shows in the colours and attributes they set. The bytes stay as received (saved,
//   found, captured raw, shown in hexadecimal); a copy and a capture of what the area shows get
//   the text without them.
// - 编码: the device's text encoding, in which received bytes are decoded (what the area holds
//   shows anew) and the send area's text, quick sends and found text are encoded. The system's
//   code page is the default, as it always was.
// The receive area's feed (ReceiveDisplay) does the stamping and the showing; this sets it.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>
#include <optional>

#include "ui/kit/conversions/text_encoding.h"
#include "ui/kit/setting_binders.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/receive/receive_area/receive_log_view.h"
#include "ui/receive/receive_display.h"

namespace ui {

// An encoding as the 编码 menu names it.
QString EncodingMenuText(TextEncoding encoding);

class ViewOptions : public QObject {
  Q_OBJECT

 public:
  // Adds the options to `menu` and sets `display` and `area` as kept; `dialogParent` holds the
  // packet gap's dialog.
  ViewOptions(SettingsStore& settings, QMenu& menu, QWidget& dialogParent, ReceiveDisplay& display,
              TReceiveLogView& area);

  // The device's text encoding.
  TextEncoding Encoding() const { return encoding_; }
  // The hexadecimal packet gap in milliseconds, kept.
  void SetPacketGap(int ms);

 signals:
  // The user chose another encoding; the area already decodes in it.
  void EncodingChanged(TextEncoding encoding);

 private:
  void SetPacketGapText();
  void AskPacketGap();

  SettingsStore& settings_;
  QWidget& dialogParent_;
  ReceiveDisplay& display_;
  TReceiveLogView& area_;
  QAction timestamps_;
  QAction stampGap_;
  QAction packetGap_;
  QAction showSent_;
  QAction ansiColours_;
  std::optional<ChoiceItems> encodings_;  // made in their submenu, after the items above
  TextEncoding encoding_ = TextEncoding::System;
};

}  // namespace ui
