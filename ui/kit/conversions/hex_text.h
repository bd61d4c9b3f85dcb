// Hexadecimal input: the bytes that the hexadecimal digits of a text spell. The text is taken as
// the bytes of the system's code page; 0-9, A-F and a-f are digits, every other byte separates,
// and digits pair up greedily from the left, a lone digit making a byte of its own.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Text: code-page bytes. DoubleByteCodePage: the code page has two-byte characters whose lead
// byte is 81h-FEh (GBK and its kind, GB18030); the second byte of such a character may be an
// ASCII letter, and when it is a hexadecimal digit it counts as one. GB18030's four-byte
// characters (lead, 30h-39h, lead, 30h-39h) only separate: their digit bytes spell nothing. In
// UTF-8 and single-byte code pages every byte of 80h or above is a character's byte that only
// separates.
std::string HexTextToBytes(std::string_view Text, bool DoubleByteCodePage);

}  // namespace ui
