// Reading an integer typed by the user, with the rules people know from Pascal-style tools:
// leading blanks, an optional sign, decimal digits or hexadecimal after "$" or "0x", nothing
// after the number, and a result that fits a signed 32-bit integer.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ui {

// True and Value set when Text is such an integer; false and Value untouched otherwise.
bool TryStrToInt(const QString& Text, qint32& Value);

}  // namespace ui
