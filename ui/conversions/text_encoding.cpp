/*
 * Gives each encoding one name, which serves both to read a stored choice back and to ask Qt for a
 * converter, and encodes text through it. EncodeText falls back to the system code page when Qt
 * has no converter for the name.
 */
#include "ui/conversions/text_encoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>

#include "ui/conversions/code_page.h"

namespace ui {

const char* TextEncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::System:
      return "System";
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Gb18030:
      return "GB18030";
    case TextEncoding::Gbk:
      return "GBK";
    case TextEncoding::Big5:
      return "Big5";
    case TextEncoding::ShiftJis:
      return "Shift_JIS";
    case TextEncoding::EucKr:
      return "EUC-KR";
    case TextEncoding::Latin1:
      return "ISO-8859-1";
    case TextEncoding::Windows1252:
      return "windows-1252";
  }
  return "System";
}

// The match is exact, case included: "utf-8" finds nothing and gives System.
TextEncoding TextEncodingNamed(std::string_view name) {
  for (const TextEncoding encoding : kTextEncodings)
    if (name == TextEncodingName(encoding)) return encoding;
  return TextEncoding::System;
}

bool TextEncodingAvailable(TextEncoding encoding) {
  // System is answered without a lookup by name; for the others Qt's decoder reports itself
  // invalid when it does not support the name.
  return encoding == TextEncoding::System || QStringDecoder(TextEncodingName(encoding)).isValid();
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
    // UTF-8 belongs here although its characters span bytes: the bytes after the lead are 80h or
    // above, so none looks like an ASCII letter or digit.
    case TextEncoding::Utf8:
    case TextEncoding::Latin1:
    case TextEncoding::Windows1252:
      return false;
  }
  return false;
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
  if (encoding == TextEncoding::System || !TextEncodingAvailable(encoding))
    return ToSystemCodePage(text);
  QStringEncoder encoder(TextEncodingName(encoding));
  return encoder.encode(text);
}

}  // namespace ui
