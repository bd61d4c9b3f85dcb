// The system's code-page converter, on both systems alike: characters whose bytes arrive apart
// come out whole, broken ones as U+FFFD without losing the byte that broke them, and text goes
// back to the same bytes. Expected texts are written as code points here, never asked of a
// converter.
#include "platform/code_page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/this_system.h"

namespace platform {
namespace {

struct Character {
  std::string bytes;
  std::u16string text;
};

struct Sample {
  const char* name;
  std::uint32_t codePage;
  std::vector<Character> characters;

  std::string Bytes() const {
    std::string all;
    for (const Character& c : characters)
      all += c.bytes;
    return all;
  }
  std::u16string Text() const {
    std::u16string all;
    for (const Character& c : characters)
      all += c.text;
    return all;
  }
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"GBK",
       936,
       {{"\xD6\xD0", u"中"},
        {"\xCE\xC4", u"文"},
        {" ", u" "},
        {"O", u"O"},
        {"\r", u"\r"},
        {"\n", u"\n"},
        {"\x80", u"\u20AC"}}},
      {"GB18030",
       54936,
       {{"a", u"a"},
        {"\x81\x30\x81\x30", u"\u0080"},
        {"\x95\x32\x82\x36", u"\U00020000"},
        {"\xD6\xD0", u"中"},
        {"z", u"z"}}},
      {"Big5", 950, {{"\xA4\xA4", u"中"}, {"\xA4\xE5", u"文"}, {"!", u"!"}}},
      // 8160h is the full-width tilde on Windows, a wave dash in plain Shift_JIS.
      {"Shift_JIS",
       932,
       {{"\x93\xFA", u"日"},
        {"\x96\x7B", u"本"},
        {"-", u"-"},
        {"\xB1", u"\uFF71"},
        {"\x81\x60", u"\uFF5E"},
        {"\\", u"\\"}}},
      // 8141h is one of the hangul that EUC-KR lacks and Windows' 949 has.
      {"Korean", 949, {{"\xC7\xD1", u"한"}, {"\xB1\xDB", u"글"}, {"\x81\x41", u"\uAC02"}}},
      // A byte order mark in the middle is a character like any other.
      {"UTF-8",
       65001,
       {{"\xE4\xB8\xAD", u"中"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {".", u"."},
        {"\xC3\xA9", u"é"},
        {"\xEF\xBB\xBF", u"\uFEFF"}}},
      // 81h is undefined in the code page; Windows passes it through as the control U+0081.
      {"windows-1252", 1252, {{"\x80", u"€"}, {"\xE9", u"é"}, {"\x81", u"\u0081"}}},
      {"ISO-8859-1", 28591, {{"\xE9", u"é"}, {"\x80", u"\u0080"}, {"\xFF", u"ÿ"}}},
  };
  return samples;
}

// Every code page of the table is converted by glibc and by Windows. Wine 8.0 has no GB18030;
// there its cases are left out, and the encoding is not offered in the window.
bool Convertible(std::uint32_t codePage) {
  if (CodePageAvailable(codePage)) return true;
  const bool excused = codePage == 54936 && test_support::RunningUnderWine();
  EXPECT_TRUE(excused) << "code page " << codePage << " missing";
  return false;
}

// What the decoder gives for the bytes, fed one by one.
std::u16string Feed(CodePageDecoder& decoder, const std::string& bytes) {
  std::u16string text;
  for (const char byte : bytes) {
    char16_t units[CodePageDecoder::kMaxOut];
    const int count = decoder.Feed(byte, units);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, CodePageDecoder::kMaxOut);
    text.append(units, static_cast<std::size_t>(count));
  }
  return text;
}

TEST(CodePageTextTest, EveryCodePageOfTheEncodingsIsAvailable) {
  for (const Sample& sample : Samples()) {
    CodePageDecoder decoder(sample.codePage);
    if (Convertible(sample.codePage)) {
      EXPECT_TRUE(decoder.Valid()) << sample.name << ": " << decoder.Failure().Message();
    } else {
      // A missing page is told with the system's reason.
      EXPECT_FALSE(decoder.Valid());
      EXPECT_NE(decoder.Failure().systemCode, 0) << decoder.Failure().Message();
    }
  }
}

TEST(CodePageTextTest, AnUnknownCodePageIsRefused) {
  CodePageDecoder decoder(12345);
  EXPECT_FALSE(decoder.Valid());
  EXPECT_FALSE(decoder.Failure().ok());
  EXPECT_FALSE(CodePageAvailable(12345));
  EXPECT_EQ(EncodeCodePage(12345, u"a"), "");
}

// Cut anywhere, the part before the cut shows the characters it holds whole, the one under way
// waits (the decoder is not clean), and the rest completes the same text as the whole.
TEST(CodePageTextTest, TextCutAnywhereDecodesAsWhole) {
  for (const Sample& sample : Samples()) {
    if (!Convertible(sample.codePage)) continue;
    const std::string bytes = sample.Bytes();
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      SCOPED_TRACE(std::string(sample.name) + " cut at " + std::to_string(cut));
      std::u16string before;
      std::size_t boundary = 0;
      for (const Character& c : sample.characters) {
        if (boundary + c.bytes.size() > cut) break;
        boundary += c.bytes.size();
        before += c.text;
      }
      CodePageDecoder decoder(sample.codePage);
      ASSERT_TRUE(decoder.Valid());
      EXPECT_EQ(Feed(decoder, bytes.substr(0, cut)), before);
      EXPECT_EQ(decoder.Clean(), boundary == cut);
      EXPECT_EQ(before + Feed(decoder, bytes.substr(cut)), sample.Text());
      EXPECT_TRUE(decoder.Clean());
    }
  }
}

TEST(CodePageTextTest, TextEncodesToTheSameBytes) {
  for (const Sample& sample : Samples()) {
    if (!Convertible(sample.codePage)) continue;
    EXPECT_EQ(EncodeCodePage(sample.codePage, sample.Text()), sample.Bytes()) << sample.name;
  }
}

struct Broken {
  const char* name;
  std::uint32_t codePage;
  std::string bytes;
  std::u16string text;
};

// A byte that cuts a character short is decoded on its own after the U+FFFD of what was held.
TEST(CodePageTextTest, BrokenCharactersBecomeReplacementsAndLoseNoByte) {
  const Broken cases[] = {
      {"GBK lead byte, line end", 936, "\xD6\r\n", u"\uFFFD\r\n"},
      {"Big5 lead byte, digit", 950,
       "\xA4"
       "1",
       u"\uFFFD1"},
      {"Shift_JIS lead byte, space", 932, "\x93 x", u"\uFFFD x"},
      {"Korean lead byte, line end", 949, "\xC7\n", u"\uFFFD\n"},
      {"GB18030 two of four bytes, letter", 54936,
       "\x81\x30"
       "A",
       u"\uFFFDA"},
      {"GB18030 three of four bytes, letter", 54936,
       "\x81\x30\x81"
       "A",
       u"\uFFFDA"},
      {"GB18030 lead byte, then a whole character", 54936, "\x81\x20\xD6\xD0", u"\uFFFD 中"},
      {"UTF-8 two of three bytes, full stop", 65001, "\xE4\xB8.", u"\uFFFD."},
      {"UTF-8 lead byte, then a whole character", 65001, "\xE4\xE4\xB8\xAD", u"\uFFFD中"},
      {"UTF-8 overlong form", 65001, "\xE0\x80z", u"\uFFFD\uFFFDz"},
      {"UTF-8 surrogate", 65001, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"UTF-8 stray continuation bytes", 65001, "a\x80\xBFz", u"a\uFFFD\uFFFDz"},
      {"UTF-8 bytes that start nothing", 65001, "\xFF\xC0", u"\uFFFD\uFFFD"},
  };
  for (const Broken& broken : cases) {
    if (!Convertible(broken.codePage)) continue;
    CodePageDecoder decoder(broken.codePage);
    EXPECT_EQ(Feed(decoder, broken.bytes), broken.text) << broken.name;
    EXPECT_TRUE(decoder.Clean()) << broken.name;
  }
}

TEST(CodePageTextTest, ALoneLeadByteAtTheEndIsHeldUntilReset) {
  const std::pair<std::uint32_t, std::string> leads[] = {
      {936, "\xD6"}, {950, "\xA4"},           {932, "\x93"},
      {949, "\xC7"}, {54936, "\x81\x30\x81"}, {65001, "\xF0\x9F\x98"}};
  for (const auto& [codePage, lead] : leads) {
    if (!Convertible(codePage)) continue;
    CodePageDecoder decoder(codePage);
    EXPECT_EQ(Feed(decoder, lead), u"") << codePage;
    EXPECT_FALSE(decoder.Clean()) << codePage;
    decoder.Reset();
    EXPECT_TRUE(decoder.Clean()) << codePage;
    EXPECT_EQ(Feed(decoder, "A"), u"A") << codePage;
  }
}

TEST(CodePageTextTest, AMovedDecoderKeepsTheCharacterUnderWay) {
  CodePageDecoder first(65001);
  EXPECT_EQ(Feed(first, "\xE4\xB8"), u"");
  CodePageDecoder second(std::move(first));
  EXPECT_EQ(Feed(second, "\xAD"), u"中");
  CodePageDecoder third(936);
  EXPECT_EQ(Feed(second, "\xF0\x9F"), u"");
  third = std::move(second);
  EXPECT_EQ(Feed(third, "\x98\x80"), u"\U0001F600");
}

// A character the code page lacks is one '?', never a look-alike of it.
TEST(CodePageTextTest, CharactersTheCodePageLacksBecomeQuestionMarks) {
  struct Case {
    std::uint32_t codePage;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {1252, u"a中b", "a?b"},
      {28591, u"\u0100b", "?b"},  // no "A" for an "Ā"
      {932, u"é", "?"},
      {936, u"x\U0001F600", "x?"},
      {65001, {u'a', char16_t(0xD800), u'b'}, "a?b"},
      {54936, {char16_t(0xDC00), u'c'}, "?c"},
  };
  for (const Case& c : cases) {
    if (!Convertible(c.codePage)) continue;
    EXPECT_EQ(EncodeCodePage(c.codePage, c.text), c.bytes) << c.codePage;
  }
}

}  // namespace
}  // namespace platform
