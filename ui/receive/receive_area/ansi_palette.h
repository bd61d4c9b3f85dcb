// The colours that a text style (text_style.h) is drawn in on the receive area's light
// background. The 16 colours of the 8 and their bright forms are chosen for that background:
// each one is dark enough to read on it (a contrast of at least 4.5:1, the usual rule for text),
// so yellow is a dark amber and white a grey. As backgrounds the white ones are light greys.
// Indexes 16 to 255 and 24-bit colours are the device's own; where the ink that results does not
// read on its background (white text on the area's light yellow, a colour on itself), it is
// darkened or lightened until it does, keeping its hue. Faint text is drawn part way towards its
// background, bold and italic in their faces, inverse with ink and background exchanged.
//
// Threads: main thread only (it paints).
#pragma once

#include <QColor>

#include "ui/receive/receive_area/text_style.h"

namespace ui {

class AnsiPalette {
 public:
  static constexpr double kMinContrast = 4.5;
  static constexpr double kMinFaintContrast = 3.0;

  struct Colours {
    QColor ink;
    QColor background;
  };

  // `text` and `base`: the area's own ink and background, for the default colours.
  AnsiPalette(const QColor& text, const QColor& base) : text_(text), base_(base) {}

  // The colours of text in `style`. The last answer is kept: text comes in runs of one style.
  const Colours& Of(const TextStyle& style);

  // One of the 256 indexed colours, as ink (0-15: chosen for the area's background) or as a
  // background.
  static QColor Indexed(int index, bool background);
  // The contrast of two colours, from 1 (the same) to 21 (black on white).
  static double Contrast(const QColor& a, const QColor& b);

 private:
  QColor ColourOf(std::uint32_t colour, bool background) const;

  QColor text_;
  QColor base_;
  TextStyle last_;
  Colours lastColours_;
  bool known_ = false;
};

}  // namespace ui
