// Received text for the clipboard, decoded only when somebody asks for it: a copy of a large
// log then holds on to the log's pages (a snapshot, no byte copied) instead of decoding them
// into a second, wider copy at once (which froze the window for seconds on a 100 MB log).
#pragma once

#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ui/kit/conversions/text_encoding.h"
#include "ui/receive/receive_area/byte_log.h"

namespace ui {

// The text of bytes that start at a character's first byte, decoded as the receive area
// decodes them: without the escape sequences where it hides them.
QString DecodeReceived(const ByteLog::Range& bytes, TextEncoding encoding, bool escapesHidden);

class LazyText : public QMimeData {
  Q_OBJECT

 public:
  LazyText(ByteLog::Range bytes, TextEncoding encoding, bool escapesHidden)
      : bytes_(std::move(bytes)), encoding_(encoding), escapesHidden_(escapesHidden) {}

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  mutable ByteLog::Range bytes_;  // given up once decoded
  TextEncoding encoding_;
  bool escapesHidden_;
  mutable QString text_;  // decoded at the first request
  mutable bool decoded_ = false;
};

}  // namespace ui
