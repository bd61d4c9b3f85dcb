// The capture's place among the consumers: every received chunk for a capture of the raw bytes,
// or what the area shows for a capture of that (the receive area's feed hands it over, also
// while the area is stopped). A stopped capture takes nothing.
//
// Threads: main thread only.
#pragma once

#include "ui/kit/traffic.h"
#include "ui/receive/capture/capture_file.h"
#include "ui/receive/receive_display.h"

namespace ui {

class CaptureFeed final : public ReceivedBytesConsumer, public ShownBytesConsumer {
 public:
  explicit CaptureFeed(CaptureFile& File) : file_(File) {}

  void TakeReceived(QByteArrayView Chunk, qint64) override {
    if (file_.Active()) file_.Append(Chunk);
  }
  void TakeShown(QByteArrayView Shown) override {
    if (file_.Active()) file_.Append(Shown);
  }
  bool EndsLine() const override { return file_.EndsLine(); }

 private:
  CaptureFile& file_;
};

}  // namespace ui
