// The bytes a text typed into the find box is looked for as in the receive area: the text in the
// device's encoding, when that encoding holds every character of it. One it cannot hold is not
// looked for at all: the area cannot show it, and the stand-ins an encoder puts in its place ('?')
// would find what the user did not type.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "ui/kit/conversions/text_encoding.h"

namespace ui {

// The text's bytes, when the area's own decoder reads them back as the very text; nothing when
// some character of it has no bytes in the encoding.
std::optional<QByteArray> TextToFind(const QString& text, TextEncoding encoding);

}  // namespace ui
