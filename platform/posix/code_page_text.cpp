// glibc's converters (iconv) stand in for Windows' code pages. Where glibc has two that would do,
// the one that decodes as Windows does is taken: CP932 (Microsoft's Shift_JIS: 5Ch is the
// backslash, 8160h the full-width tilde, the NEC and IBM rows are there) over SHIFT_JIS, and
// CP949 (Unified Hangul Code, with the hangul that EUC-KR lacks) over EUC-KR, whose glibc
// converter passes stray bytes of 80h-A0h through as controls. glibc's GBK and BIG5 are the same
// converters as its CP936 and CP950.
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <utility>

#include "platform/code_page_text.h"
#include "platform/posix/unique_iconv.h"

namespace platform {
namespace {

const char* GlibcName(std::uint32_t codePage) {
  switch (codePage) {
    case 65001:
      return "UTF-8";
    case 54936:
      return "GB18030";
    case 936:
      return "GBK";
    case 950:
      return "BIG5";
    case 932:
      return "CP932";
    case 949:
      return "CP949";
    case 28591:
      return "ISO-8859-1";
    case 1252:
      return "CP1252";
    default:
      return nullptr;
  }
}

// Windows' 1252 takes the five bytes that the code page leaves undefined for the C1 controls of
// the same number, both ways; glibc's refuses them.
bool UndefinedIn1252(std::uint32_t codePage, unsigned value) {
  return codePage == 1252 &&
         (value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D);
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

struct CodePageDecoder::Converter {
  posix::UniqueIconv toUtf16;
};

CodePageDecoder::CodePageDecoder(std::uint32_t codePage) : codePage_(codePage) {
  const char* name = GlibcName(codePage);
  if (name == nullptr) {
    failure_ = Outcome::Of(Status::NotSupported);
    return;
  }
  posix::UniqueIconv toUtf16(iconv_open("UTF-16LE", name));
  if (!toUtf16.valid()) {
    failure_ = Outcome::Of(Status::Failed, errno);
    return;
  }
  converter_ = std::make_unique<Converter>(Converter{std::move(toUtf16)});
}

CodePageDecoder::CodePageDecoder(CodePageDecoder&&) noexcept = default;
CodePageDecoder& CodePageDecoder::operator=(CodePageDecoder&&) noexcept = default;
CodePageDecoder::~CodePageDecoder() = default;

CodePageDecoder::Verdict CodePageDecoder::Convert(char16_t* out, int* count) {
  const iconv_t descriptor = converter_->toUtf16.get();
  // Every call decodes the held bytes from the start, as one character.
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char* in = held_;
  std::size_t inLeft = static_cast<std::size_t>(heldCount_);
  char bytes[kMaxOut * 2];
  char* next = bytes;
  std::size_t outLeft = sizeof bytes;
  if (iconv(descriptor, &in, &inLeft, &next, &outLeft) == static_cast<std::size_t>(-1)) {
    if (errno == EINVAL) return Verdict::Short;
    const auto value = static_cast<unsigned char>(held_[0]);
    if (heldCount_ == 1 && UndefinedIn1252(codePage_, value)) {
      out[0] = value;
      *count = 1;
      return Verdict::Whole;
    }
    return Verdict::Invalid;  // EILSEQ
  }
  const int units = static_cast<int>(next - bytes) / 2;
  for (int i = 0; i < units; ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  *count = units;
  return Verdict::Whole;
}

std::string EncodeCodePage(std::uint32_t codePage, std::u16string_view text) {
  const char* name = GlibcName(codePage);
  if (name == nullptr) return {};
  posix::UniqueIconv fromUtf16(iconv_open(name, "UTF-16LE"));
  if (!fromUtf16.valid()) return {};
  std::string units;
  units.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    units += static_cast<char>(unit & 0xFF);
    units += static_cast<char>(unit >> 8);
  }
  std::string result;
  result.reserve(text.size());
  char* in = units.data();
  std::size_t inLeft = units.size();
  while (inLeft > 0) {
    char buffer[4096];
    char* next = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(fromUtf16.get(), &in, &inLeft, &next, &outLeft);
    result.append(buffer, static_cast<std::size_t>(next - buffer));
    if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ: a character the code page lacks, or half a surrogate pair; EINVAL: half a pair at
    // the end. Either is one character to stand in for.
    const std::size_t at = static_cast<std::size_t>(in - units.data()) / 2;
    const char16_t unit = text[at];
    std::size_t skipped = 1;
    if (UndefinedIn1252(codePage, unit)) {
      result += static_cast<char>(unit);
    } else {
      result += '?';
      if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]))
        skipped = 2;
    }
    in += skipped * 2;
    inLeft -= skipped * 2;
  }
  return result;
}

}  // namespace platform
