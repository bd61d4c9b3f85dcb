// Received bytes shown as hexadecimal text: two upper-case digits per byte.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <string>

namespace ui {

// "41 42 43" for the bytes 41h 42h 43h: one blank between bytes, none at either end.
QString BytesToHexText(QByteArrayView bytes);

// Appends each byte's two digits and a blank to `out` ("41 42 43 "): the receive area's form,
// where every chunk ends in a blank. Kept apart from BytesToHexText so that the receive path
// makes no text object per chunk.
void AppendHexGroups(QByteArrayView bytes, std::string& out);

}  // namespace ui
