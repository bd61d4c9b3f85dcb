// Finding a byte sequence in the receive area's log: a scan of its pages, never a layout of its
// lines, so a search costs what the bytes cost (memory speed) however long the lines are.
// A match may run across a page's end.
#pragma once

#include <QByteArrayView>

#include "ui/receive_area/byte_log.h"

namespace ui {

// The first match that starts at or after `from`; -1 when there is none.
qint64 FindForward(const ByteLog& log, QByteArrayView needle, qint64 from);
// The last match that starts before `before`; -1 when there is none.
qint64 FindBackward(const ByteLog& log, QByteArrayView needle, qint64 before);

}  // namespace ui
