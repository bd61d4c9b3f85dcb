// The text encodings a device may speak: the one the received bytes are decoded in and the send
// area's text is encoded in. The system's code page is the default, as it always was; the others
// are asked of Qt's converters by name (on Linux Debian's Qt has them all, through ICU), and where
// this build's Qt lacks one (Windows: no ICU), of the system's converter for its code page. An
// encoding neither can convert is not offered.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>

#include "ui/kit/name_table.h"

namespace ui {

enum class TextEncoding { System, Utf8, Gb18030, Gbk, Big5, ShiftJis, EucKr, Latin1, Windows1252 };

inline constexpr TextEncoding kTextEncodings[] = {
    TextEncoding::System, TextEncoding::Utf8,   TextEncoding::Gb18030,
    TextEncoding::Gbk,    TextEncoding::Big5,   TextEncoding::ShiftJis,
    TextEncoding::EucKr,  TextEncoding::Latin1, TextEncoding::Windows1252};

// The converter's name ("GBK"); "System" for the system's code page.
inline constexpr NameTable<TextEncoding, 9> kTextEncodingNames{{{
    {TextEncoding::System, "System"},
    {TextEncoding::Utf8, "UTF-8"},
    {TextEncoding::Gb18030, "GB18030"},
    {TextEncoding::Gbk, "GBK"},
    {TextEncoding::Big5, "Big5"},
    {TextEncoding::ShiftJis, "Shift_JIS"},
    {TextEncoding::EucKr, "EUC-KR"},
    {TextEncoding::Latin1, "ISO-8859-1"},
    {TextEncoding::Windows1252, "windows-1252"},
}}};
const char* TextEncodingName(TextEncoding encoding);
// The encoding of that name; the system's for a name that is none of them.
TextEncoding TextEncodingNamed(std::string_view name);
// Its code page as Windows numbers it (936 for GBK); the system's for System.
std::uint32_t TextEncodingCodePage(TextEncoding encoding);
// Whether this build can convert it.
bool TextEncodingAvailable(TextEncoding encoding);
// True when its characters may be two bytes led by a byte of 81h-FEh, as the hexadecimal send's
// double-byte rule needs to know.
bool TextEncodingIsDoubleByte(TextEncoding encoding);

QByteArray EncodeText(const QString& text, TextEncoding encoding);

}  // namespace ui
