/*
 * Both public searches share one helper, which leaves the byte matching to byte_search.h and
 * passes it a test of whether the area shows a candidate as the needle.
 */
#include "ui/receive/receive_area/shown_search.h"

#include "ui/receive/receive_area/byte_search.h"
#include "ui/receive/receive_area/character_edges.h"

namespace ui {
namespace {

qint64 FindShown(const ReceiveText& text, ShownForm form, QByteArrayView needle, qint64 place,
                 bool backward) {
  const ByteLog& log = text.Bytes();
  const qint64 size = needle.size();
  const qint64 shownEnd = text.ShownEnd();
  CharacterEdges edges(text);
  const MatchTaken taken = [&](qint64 start) {
    // This bound comes first, so the edges are asked only about places within the shown bytes:
    // with shownEnd 10 and a 3-byte needle, start 7 passes and 8 does not.
    if (start + size > shownEnd) return false;
    return form == ShownForm::HexGroups ? StartsHexGroup(log, start)
                                        : edges.At(start) && edges.At(start + size);
  };
  return backward ? FindBackward(log, needle, place, taken)
                  : FindForward(log, needle, place, taken);
}

}  // namespace

qint64 FindShownForward(const ReceiveText& text, ShownForm form, QByteArrayView needle,
                        qint64 from) {
  return FindShown(text, form, needle, from, false);
}

qint64 FindShownBackward(const ReceiveText& text, ShownForm form, QByteArrayView needle,
                         qint64 before) {
  return FindShown(text, form, needle, before, true);
}

}  // namespace ui
