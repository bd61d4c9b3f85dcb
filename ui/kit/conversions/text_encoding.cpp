#include "ui/kit/conversions/text_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>

#include "platform/code_page.h"
#include "platform/code_page_text.h"
#include "ui/kit/conversions/code_page.h"

namespace ui {

// Every name ends in a zero: they are literals, and Qt's converters take them so.
const char* TextEncodingName(TextEncoding encoding) {
  return kTextEncodingNames.NameOf(encoding).data();
}

TextEncoding TextEncodingNamed(std::string_view name) {
  return kTextEncodingNames.Named(name);
}

std::uint32_t TextEncodingCodePage(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::System:
      return platform::SystemCodePage();
    case TextEncoding::Utf8:
      return platform::kCodePageUtf8;
    case TextEncoding::Gb18030:
      return 54936;
    case TextEncoding::Gbk:
      return 936;
    case TextEncoding::Big5:
      return 950;
    case TextEncoding::ShiftJis:
      return 932;
    case TextEncoding::EucKr:
      return 949;
    case TextEncoding::Latin1:
      return 28591;
    case TextEncoding::Windows1252:
      return 1252;
  }
  return platform::SystemCodePage();
}

bool TextEncodingAvailable(TextEncoding encoding) {
  return encoding == TextEncoding::System || QStringDecoder(TextEncodingName(encoding)).isValid() ||
         platform::CodePageAvailable(TextEncodingCodePage(encoding));
}

bool TextEncodingIsDoubleByte(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::System:
      return SystemCodePageIsDoubleByte();
    case TextEncoding::Gb18030:
    case TextEncoding::Gbk:
    case TextEncoding::Big5:
    case TextEncoding::ShiftJis:
    case TextEncoding::EucKr:
      return true;
    case TextEncoding::Utf8:
    case TextEncoding::Latin1:
    case TextEncoding::Windows1252:
      return false;
  }
  return false;
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
  if (encoding == TextEncoding::System) return ToSystemCodePage(text);
  QStringEncoder encoder(TextEncodingName(encoding));
  if (encoder.isValid()) return encoder.encode(text);
  const std::uint32_t codePage = TextEncodingCodePage(encoding);
  if (!platform::CodePageAvailable(codePage)) return ToSystemCodePage(text);
  const std::string bytes = platform::EncodeCodePage(
      codePage,
      std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())));
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace ui
