// What the window says of a raw TCP port (tcp://host:port): the bytes go as they are, and the
// line settings (rate, data bits, parity, stop bits, flow control) reach nothing. It says so once
// each time such a port opens, in the status strip; the status line shows the address and
// "raw TCP" where a serial port shows its settings.
//
// Threads: main thread only.
#pragma once

#include <QStatusBar>
#include <QString>

namespace ui {

class RawTcpNote {
 public:
  static const QString& Words();  // what the strip shows

  explicit RawTcpNote(QStatusBar& Strip) : strip_(Strip) {}

  // Whether the port's name is a raw TCP port's.
  static bool IsRawTcp(const QString& PortName);
  // The status line's text of an open raw TCP port, after its name.
  static QString OpenedText();

  // A port opened under Name: a raw TCP one is told of in the strip.
  void PortOpened(const QString& Name);

 private:
  QStatusBar& strip_;
};

}  // namespace ui
