// Finding in the receive area what it shows, as the find box asks: a byte match of the needle
// (byte_search.h) counts only where the area shows those bytes as the needle. In text mode that
// is whole characters of the encoding chosen (character_edges.h), not bytes inside one; in
// hexadecimal mode a run of digit groups, starting at a group, never inside a timestamp. Bytes
// not shown yet (a character's first bytes) hold no match.
#pragma once

#include <QByteArrayView>

#include "ui/receive/receive_area/receive_text.h"

namespace ui {

enum class ShownForm { Text, HexGroups };

// The first match that starts at or after `from`; -1 when there is none.
qint64 FindShownForward(const ReceiveText& text, ShownForm form, QByteArrayView needle,
                        qint64 from);
// The last match that starts before `before`; -1 when there is none.
qint64 FindShownBackward(const ReceiveText& text, ShownForm form, QByteArrayView needle,
                         qint64 before);

}  // namespace ui
