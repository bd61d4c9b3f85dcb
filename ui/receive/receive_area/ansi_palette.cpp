#include "ui/receive/receive_area/ansi_palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {
namespace {

// The 8 colours and their bright forms, as ink on the area's light yellow (FFFFE1h): each reads
// at 4.5:1 or more on it.
constexpr std::array<QRgb, 16> kInk = {
    0x000000, 0xB00000, 0x007A00, 0x8A5A00, 0x0037DA, 0xA000A0, 0x00707F, 0x6A6A6A,
    0x4D4D4D, 0xD40000, 0x008600, 0x9C6A00, 0x2F5FFF, 0xC000C0, 0x00818F, 0x737373,
};
// As backgrounds the greys that stand for white are light, so that dark text reads on them.
constexpr QRgb kWhiteBackground = 0xD0D0D0;
constexpr QRgb kBrightWhiteBackground = 0xFFFFFF;

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
  return 0.2126 * Linear(colour.red()) + 0.7152 * Linear(colour.green()) +
         0.0722 * Linear(colour.blue());
}

QColor Mixed(const QColor& from, const QColor& to, double part) {
  const auto mix = [part](int a, int b) {
    return static_cast<int>(std::lround(a + (b - a) * part));
  };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                mix(from.blue(), to.blue()));
}

// The ink moved towards black or white (whichever is further from the background) in steps
// until it reads at `contrast` on the background.
QColor Readable(const QColor& ink, const QColor& background, double contrast) {
  if (AnsiPalette::Contrast(ink, background) >= contrast) return ink;
  const QColor towards = Luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
  for (int step = 1; step <= 10; ++step) {
    const QColor moved = Mixed(ink, towards, step / 10.0);
    if (AnsiPalette::Contrast(moved, background) >= contrast) return moved;
  }
  return towards;
}

}  // namespace

double AnsiPalette::Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor AnsiPalette::Indexed(int index, bool background) {
  index = std::clamp(index, 0, 255);
  if (index < 16) {
    if (background && index == 7) return QColor::fromRgb(kWhiteBackground);
    if (background && index == 15) return QColor::fromRgb(kBrightWhiteBackground);
    return QColor::fromRgb(kInk[static_cast<std::size_t>(index)]);
  }
  if (index < 232) {  // the 6 x 6 x 6 cube
    static constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return QColor(kLevels[static_cast<std::size_t>(cube / 36)],
                  kLevels[static_cast<std::size_t>(cube / 6 % 6)],
                  kLevels[static_cast<std::size_t>(cube % 6)]);
  }
  const int grey = 8 + 10 * (index - 232);
  return QColor(grey, grey, grey);
}

QColor AnsiPalette::ColourOf(std::uint32_t colour, bool background) const {
  switch (TextStyle::KindOf(colour)) {
    case TextStyle::ColourKind::kDefault:
      return background ? base_ : text_;
    case TextStyle::ColourKind::kIndexed:
      return Indexed(static_cast<int>(TextStyle::ValueOf(colour)), background);
    case TextStyle::ColourKind::kRgb:
      return QColor::fromRgb(TextStyle::ValueOf(colour));
  }
  return text_;
}

const AnsiPalette::Colours& AnsiPalette::Of(const TextStyle& style) {
  if (known_ && style == last_) return lastColours_;
  QColor ink = ColourOf(style.Foreground(), false);
  QColor background = ColourOf(style.Background(), true);
  if (style.Has(TextStyle::kInverse)) std::swap(ink, background);
  ink = Readable(ink, background, kMinContrast);
  if (style.Has(TextStyle::kFaint))
    ink = Readable(Mixed(ink, background, 0.4), background, kMinFaintContrast);
  last_ = style;
  lastColours_ = {ink, background};
  known_ = true;
  return lastColours_;
}

}  // namespace ui
