// Finding a byte sequence in the receive area's log: a scan of its pages, never a layout of its
// lines, so a search costs what the bytes cost (memory speed) however long the lines are.
// A match may run across a page's end. Backward, the pages are scanned from the place back, so
// a match near it is found at once however much lies before it.
#pragma once

#include <QByteArrayView>
#include <functional>

#include "ui/receive/receive_area/byte_log.h"

namespace ui {

// Whether a match that starts at a byte is one: the area may show its bytes as more than the
// bytes (a character of several bytes, hexadecimal groups after a stamp). Asked only about
// byte matches, in the order of the search; empty: every byte match is one.
using MatchTaken = std::function<bool(qint64 start)>;

// The first match that starts at or after `from`; -1 when there is none.
qint64 FindForward(const ByteLog& log, QByteArrayView needle, qint64 from,
                   const MatchTaken& taken = {});
// The last match that starts before `before`; -1 when there is none.
qint64 FindBackward(const ByteLog& log, QByteArrayView needle, qint64 before,
                    const MatchTaken& taken = {});

// In a log of hexadecimal groups ("41 42 "), whether a group starts at the byte: the log's first
// byte, or one after a blank or a line end. A stamp ("[hh:mm:ss.zzz] ") has no blank but its last
// byte, so no match of groups starts inside one.
bool StartsHexGroup(const ByteLog& log, qint64 at);

}  // namespace ui
