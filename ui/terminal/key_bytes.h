// What a key typed in terminal mode puts on the line, as xterm sends it: printable text in the
// device's encoding, Enter as CR (or the send options' line ending), Backspace as DEL or BS,
// Tab, Ctrl+A…Ctrl+Z and Ctrl+@ [ \ ] ^ _ as control bytes, the cursor and editing keys and
// F1–F12 as escape sequences (the cursor keys and Home/End in their application form while the
// device asked for application cursor keys). Alt goes to the window's menus, not to the device.
//
// Threads: any; pure.
#pragma once

#include <QString>
#include <Qt>
#include <optional>
#include <string>

#include "ui/kit/conversions/send_line_end.h"
#include "ui/kit/conversions/text_encoding.h"
#include "ui/kit/name_table.h"

namespace ui {

// The byte the Backspace key sends: DEL, as Linux and most shells want it, or BS, which U-Boot
// and some RTOS shells want.
enum class BackspaceByte { Del, Bs };

inline constexpr NameTable<BackspaceByte, 2> kBackspaceByteNames{{{
    {BackspaceByte::Del, "DEL"},
    {BackspaceByte::Bs, "BS"},
}}};

// A key as the widget saw it: Qt's key code, the modifiers held, and the text it types.
struct TerminalKey {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
};

struct KeyBytesOptions {
  bool applicationCursor = false;         // DECCKM, as the device set it
  SendLineEnd enter = SendLineEnd::None;  // None: CR
  BackspaceByte backspace = BackspaceByte::Del;
  TextEncoding encoding = TextEncoding::Utf8;
};

// The bytes the key sends; nullopt for a key that is not the device's (a lone modifier, an Alt
// combination, a key with no meaning to a terminal).
std::optional<std::string> KeyBytes(const TerminalKey& key, const KeyBytesOptions& options);

}  // namespace ui
