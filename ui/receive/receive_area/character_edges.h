// Where the receive area's characters start, as its decoder reads the bytes in the encoding
// chosen: a text that is found starts and ends there, never inside a character of several bytes
// (GBK's "@", 40h, is also the second byte of 腀, C4 40). A search asks about its byte matches in
// order, forward or backward; each question decodes the stretch of its line around the byte once,
// and the questions that follow within it are answered from that, so a search that passes many
// false matches decodes about what it passes, once. A line of ASCII alone is not decoded at all.
#pragma once

#include <QtGlobal>
#include <vector>

#include "ui/receive/receive_area/receive_text.h"

namespace ui {

class CharacterEdges {
 public:
  // How far either side of a byte a question decodes.
  static constexpr qint64 kStretchBytes = 4096;

  explicit CharacterEdges(const ReceiveText& text) : text_(&text) {}

  // Whether a character starts at the byte, or it is the end of what is shown.
  bool At(qint64 byte);

 private:
  const ReceiveText* text_;
  std::vector<qint64> starts_;  // of the characters in [from_, to_), in order
  qint64 from_ = 0;
  qint64 to_ = 0;
};

}  // namespace ui
