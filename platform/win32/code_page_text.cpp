// Windows converts with MultiByteToWideChar and WideCharToMultiByte. The system refuses half a
// character and a broken one alike, so the code page's own rules tell them apart before it is
// asked: UTF-8's and GB18030's in the shared half, here the lead bytes of the double-byte pages
// (the system's own table, IsDBCSLeadByteEx). Single-byte pages hold nothing.
#include "platform/code_page_text.h"
#include "platform/win32/system_outcome.h"
#include "platform/win32/windows_headers.h"

namespace platform {
namespace {

constexpr UINT kUtf8 = 65001;
constexpr UINT kGb18030 = 54936;

bool Known(std::uint32_t codePage) {
  switch (codePage) {
    case kUtf8:
    case kGb18030:
    case 936:
    case 950:
    case 932:
    case 949:
    case 28591:
    case 1252:
      return true;
    default:
      return false;
  }
}

bool DoubleByte(std::uint32_t codePage) {
  return codePage == 936 || codePage == 950 || codePage == 932 || codePage == 949;
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Well-formed text only. No best fit: a character the page lacks is '?', not a look-alike (an "A"
// for an "Ā"). UTF-8 and GB18030 take neither flags nor a default character: they lack nothing.
void AppendEncoded(UINT codePage, std::u16string_view text, std::string& result) {
  if (text.empty()) return;
  const bool complete = codePage == kUtf8 || codePage == kGb18030;
  const DWORD flags = complete ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* standIn = complete ? nullptr : "?";
  const auto* units = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(codePage, flags, units, length, nullptr, 0, standIn, nullptr);
  if (size <= 0) return;
  const std::size_t start = result.size();
  result.resize(start + static_cast<std::size_t>(size));
  WideCharToMultiByte(codePage, flags, units, length, result.data() + start, size, standIn,
                      nullptr);
}

}  // namespace

// Windows needs nothing but the code page's number.
struct CodePageDecoder::Converter {};

CodePageDecoder::CodePageDecoder(std::uint32_t codePage) : codePage_(codePage) {
  if (!Known(codePage)) {
    failure_ = Outcome::Of(Status::NotSupported);
    return;
  }
  // A system without the page's tables refuses the number itself.
  wchar_t unit = 0;
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, "a", 1, &unit, 1) != 1)
    failure_ = win32::LastErrorOutcome();
}

CodePageDecoder::CodePageDecoder(CodePageDecoder&&) noexcept = default;
CodePageDecoder& CodePageDecoder::operator=(CodePageDecoder&&) noexcept = default;
CodePageDecoder::~CodePageDecoder() = default;

CodePageDecoder::Verdict CodePageDecoder::Convert(char16_t* out, int* count) {
  if (heldCount_ == 1 && DoubleByte(codePage_) &&
      IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(held_[0])))
    return Verdict::Short;
  wchar_t units[kMaxOut];
  const int written =
      MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, held_, heldCount_, units, kMaxOut);
  if (written <= 0) return Verdict::Invalid;  // ERROR_NO_UNICODE_TRANSLATION
  for (int i = 0; i < written; ++i)
    out[i] = static_cast<char16_t>(units[i]);
  *count = written;
  return Verdict::Whole;
}

std::string EncodeCodePage(std::uint32_t codePage, std::u16string_view text) {
  if (!CodePageAvailable(codePage)) return {};
  // Surrogates are sorted out here, so that one character the page cannot take is one '?': half a
  // pair (where UTF-8 and GB18030 would write U+FFFD), and on the other pages a whole pair, which
  // none of them has (the system would write a '?' for each half).
  const bool everyCharacter = codePage == kUtf8 || codePage == kGb18030;
  std::string result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool pair =
        IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    if (pair && everyCharacter) {
      ++i;
    } else if (pair || IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      AppendEncoded(codePage, text.substr(start, i - start), result);
      result += '?';
      if (pair) ++i;
      start = i + 1;
    }
  }
  AppendEncoded(codePage, text.substr(start), result);
  return result;
}

}  // namespace platform
