// How a stretch of received text is drawn, as a device's SGR escape sequences set it: a
// foreground and a background colour (the area's own, one of 256 indexed colours, or 24-bit)
// and the attributes bold, faint, italic, underline and inverse. Eight bytes, compared as a
// whole: the receive area keeps one for every place where the style changes.
#pragma once

#include <cstdint>

namespace ui {

class TextStyle {
 public:
  // A colour: the area's own (kDefault), an index of the 256-colour palette, or red, green and
  // blue.
  enum class ColourKind : std::uint8_t { kDefault, kIndexed, kRgb };
  enum Attribute : std::uint8_t {
    kBold = 1,
    kFaint = 2,
    kItalic = 4,
    kUnderline = 8,
    kInverse = 16,
  };

  static constexpr std::uint32_t Indexed(int index) {
    return kIndexedBit | (static_cast<std::uint32_t>(index) & 0xFF);
  }
  static constexpr std::uint32_t Rgb(int red, int green, int blue) {
    return kRgbBit | (static_cast<std::uint32_t>(red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(green & 0xFF) << 8) |
           static_cast<std::uint32_t>(blue & 0xFF);
  }
  static constexpr ColourKind KindOf(std::uint32_t colour) {
    return (colour & kRgbBit) != 0       ? ColourKind::kRgb
           : (colour & kIndexedBit) != 0 ? ColourKind::kIndexed
                                         : ColourKind::kDefault;
  }
  // The index of an indexed colour, or 0xRRGGBB of a 24-bit one.
  static constexpr std::uint32_t ValueOf(std::uint32_t colour) { return colour & 0xFFFFFF; }

  constexpr std::uint32_t Foreground() const { return foreground_ & kColourBits; }
  constexpr std::uint32_t Background() const { return background_; }
  constexpr void SetForeground(std::uint32_t colour) {
    foreground_ = (foreground_ & ~kColourBits) | (colour & kColourBits);
  }
  constexpr void SetBackground(std::uint32_t colour) { background_ = colour & kColourBits; }
  constexpr bool Has(Attribute attribute) const {
    return (foreground_ >> kAttributeShift & attribute) != 0;
  }
  constexpr void Set(Attribute attribute, bool on) {
    const std::uint32_t bit = static_cast<std::uint32_t>(attribute) << kAttributeShift;
    foreground_ = on ? foreground_ | bit : foreground_ & ~bit;
  }
  constexpr bool IsDefault() const { return foreground_ == 0 && background_ == 0; }

  friend constexpr bool operator==(const TextStyle&, const TextStyle&) = default;

 private:
  static constexpr std::uint32_t kIndexedBit = 1u << 24;
  static constexpr std::uint32_t kRgbBit = 1u << 25;
  static constexpr std::uint32_t kColourBits = (1u << 26) - 1;
  static constexpr int kAttributeShift = 26;

  std::uint32_t foreground_ = 0;  // the colour, and the attributes in the top bits
  std::uint32_t background_ = 0;
};

}  // namespace ui
