// Reading an integer typed by the user: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$" or "0x", and nothing after the number. A decimal number must fit
// a signed 32-bit integer; a hexadecimal one may use all 32 bits, as a bit pattern.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ui {

// True and Value set when Text is such an integer; false and Value untouched otherwise.
bool TryStrToInt(const QString& Text, qint32& Value);

}  // namespace ui
