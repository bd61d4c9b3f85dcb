// Runs one Lua 5.4 script, the user's own file, with Lua's standard libraries and the terminal's
// globals (the README's "Scripts" section is the user's reference):
//
//   send(s)                  the string's bytes as they are ("ls\r", "\x7E\x01"), or a table of
//                            byte values {0x7E, 0x01}; true, or nil and why not
//   send_hex(text)           the bytes that hexadecimal text spells ("7E 01 FF", "7E01FF")
//   expect(text [, ms])      waits for the text, found as plain bytes
//   expect_pattern(p [, ms]) waits for a Lua pattern ("%$ $", "temp=(%d+)")
//   expect_hex(text [, ms])  waits for bytes in hexadecimal, "??" for any byte ("7E ?? 01")
//                            each gives what matched and what came before it (then a pattern's
//                            captures), or nil and "timeout", or nil and "port closed"; what
//                            came before and the match are used up, what came after stays for
//                            the next expect; ms defaults to 10000
//   sleep(ms)                waits; on_receive's function runs meanwhile
//   on_receive(f)            f(bytes, time) for what arrives while the script waits in expect
//                            or sleep (time: when the first of those bytes was read, ms since
//                            the epoch); on_receive(nil) ends it
//   line() / line{...}       the line settings: {baud=, data_bits=, parity="none"|"odd"|"even"|
//                            "mark"|"space", stop_bits=1|1.5|2}; setting takes any of them
//   dtr(on), rts(on), brk([ms])   the modem lines and a Break (250 ms unless told)
//   capture("start"|"stop")  the capture to a file, in the form the 记录 menu has chosen
//   log(...)                 a line in the receive area, in a colour of its own
//   print(...)               a line in the script's output pane
//   os.exit()                ends the script (not the program)
//
// The strings the script sends and waits for are bytes as the script spells them: text written in
// the script's file goes in the file's encoding (UTF-8 as a rule); write other bytes as "\xNN".
//
// Threads: runs on the script's thread only. The window is reached through the channel's calls,
// which run ScriptCalls' functions on the main thread. Lua raises its errors with longjmp: no
// function below that can raise one holds an object with a destructor at that point.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "serial/comm_types.h"
#include "ui/automation/script_channel.h"

namespace ui {

// The line settings as a script reads them.
struct ScriptLine {
  std::uint32_t baudRate = 0;
  serial::TByteSize dataBits = serial::TByteSize::_8;
  serial::TParity parity = serial::TParity::None;
  serial::TStopBits stopBits = serial::TStopBits::_1;
};

// What a script sets; the rest stays.
struct ScriptLineChange {
  std::optional<std::uint32_t> baudRate;
  std::optional<serial::TByteSize> dataBits;
  std::optional<serial::TParity> parity;
  std::optional<serial::TStopBits> stopBits;
};

// What a script asks of the window; each runs on the main thread. A text answer is empty when
// the call was done, else it says why not (in the user's words, UTF-8).
struct ScriptCalls {
  std::function<std::string(const std::string& Bytes)> Send;
  std::function<std::string(bool On)> SetDtr;
  std::function<std::string(bool On)> SetRts;
  std::function<std::string(int Ms)> SendBreak;
  std::function<std::string(bool Start)> Capture;
  std::function<ScriptLine()> ReadLine;
  std::function<std::string(const ScriptLineChange& Change)> SetLine;
};

enum class ScriptEnd { Finished, Stopped, Failed };

struct ScriptOutcome {
  ScriptEnd end = ScriptEnd::Finished;
  std::string error;      // Failed: "file:line: message"
  std::string traceback;  // Failed: where it was raised, as Lua tells it
};

// Runs Source, named ChunkName in its messages (the file's name), until it ends, fails, or the
// channel asks it to stop (within a few thousand Lua instructions, or at once in a wait).
ScriptOutcome RunLuaScript(const std::string& ChunkName, const std::string& Source,
                           ScriptChannel& Channel, const ScriptCalls& Calls);

}  // namespace ui
