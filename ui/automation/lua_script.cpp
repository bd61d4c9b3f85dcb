// Threads: see lua_script.h.
//
// Each global is a thin function over a "work" function. A work function checks its arguments
// first (those checks may raise, before anything with a destructor exists), then does its part
// with C++ objects freely, and ends by returning how many results it pushed, or kRaise with the
// error to raise on top of the stack. The global raises it once the work function has returned
// and its objects are gone.
#include "ui/automation/lua_script.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "ui/automation/script_hex_pattern.h"

namespace ui {
namespace {

constexpr double kDefaultExpectMs = 10000;
constexpr int kDefaultBreakMs = 250;
constexpr int kMostBreakMs = 60000;
// The stop flag is looked at every this many instructions: a busy loop ends within microseconds.
constexpr int kHookEvery = 1000;
// Received bytes no expect has used up, kept at most (the newest).
constexpr std::size_t kMostPending = std::size_t(1) << 20;
constexpr int kRaise = -1;

// The error objects that end a script without a failure: their addresses tell them apart.
char stopKey;
char exitKey;

using Clock = ScriptChannel::Clock;

struct LuaClose {
  void operator()(lua_State* L) const { lua_close(L); }
};

// What one run keeps besides Lua's state; the state's extra space points here, for every
// coroutine too (each starts with a copy of the main thread's).
struct Script {
  Script(ScriptChannel& Channel, const ScriptCalls& Calls) : channel(Channel), calls(Calls) {}
  ScriptChannel& channel;
  const ScriptCalls& calls;
  std::string pending;  // received, not yet used up by an expect
  int handler = LUA_NOREF;
  bool inHandler = false;
  int find = LUA_NOREF;  // string.find as the script started
};

Script& Of(lua_State* L) {
  return **static_cast<Script**>(lua_getextraspace(L));
}

void Hook(lua_State* L, lua_Debug*);

// The stop, raised: and raised again after every instruction from now on, so that a pcall of
// the script's own that catches it cannot keep the script going.
int PushStop(lua_State* L) {
  lua_sethook(L, Hook, LUA_MASKCOUNT, 1);
  lua_pushlightuserdata(L, &stopKey);
  return kRaise;
}

void Hook(lua_State* L, lua_Debug*) {
  if (Of(L).channel.StopRequested()) {
    PushStop(L);
    lua_error(L);
  }
}

// A failure of the script's, told at the line that called the global.
int PushError(lua_State* L, std::string_view Message) {
  luaL_where(L, 1);
  lua_pushlstring(L, Message.data(), Message.size());
  lua_concat(L, 2);
  return kRaise;
}

template <int (*Work)(lua_State*)>
int Global(lua_State* L) {
  const int results = Work(L);
  if (results == kRaise) return lua_error(L);
  return results;
}

// Adds the traceback to a message; the stop and the end come through as they are, and so does a
// message that has one already (an on_receive function's error, raised again).
int Traceback(lua_State* L) {
  if (lua_islightuserdata(L, 1)) return 1;
  const char* message = lua_tostring(L, 1);
  if (message == nullptr) {
    message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  } else if (std::strstr(message, "\nstack traceback:") != nullptr) {
    return 1;
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

Clock::time_point DeadlineAfter(double Ms) {
  // math.huge and the like: a wait without end, as good as a year.
  const double most = 365.0 * 24 * 3600 * 1000;
  const double ms = std::isnan(Ms) ? 0 : std::fmin(std::fmax(Ms, 0), most);
  return Clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(ms * 1000));
}

// Takes what arrived: it waits for the next expect, and on_receive's function gets it now. False
// when that function failed, its error on top of the stack.
bool TakeArrived(lua_State* L) {
  Script& script = Of(L);
  ScriptChannel::Arrival arrived = script.channel.TakeArrivals();
  if (arrived.dropped > 0)
    script.channel.Output(ScriptChannel::OutputKind::Print,
                          "(the script fell behind: " + std::to_string(arrived.dropped) +
                              " received bytes were dropped)");
  if (arrived.bytes.empty()) return true;
  script.pending += arrived.bytes;
  if (script.pending.size() > kMostPending)
    script.pending.erase(0, script.pending.size() - kMostPending);
  if (script.handler == LUA_NOREF) return true;
  lua_pushcfunction(L, Traceback);
  const int traceback = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, script.handler);
  lua_pushlstring(L, arrived.bytes.data(), arrived.bytes.size());
  lua_pushinteger(L, arrived.firstTime);
  script.inHandler = true;
  const int status = lua_pcall(L, 2, 0, traceback);
  script.inHandler = false;
  lua_remove(L, traceback);
  return status == LUA_OK;
}

// Waits until Deadline, handing what arrives to on_receive's function meanwhile.
int WaitWork(lua_State* L, Clock::time_point Deadline) {
  Script& script = Of(L);
  for (;;) {
    if (script.channel.StopRequested()) return PushStop(L);
    if (!TakeArrived(L)) return kRaise;
    if (Clock::now() >= Deadline) return 0;
    script.channel.Wait(Deadline, script.handler != LUA_NOREF, false);
  }
}

int SleepWork(lua_State* L) {
  const double ms = luaL_checknumber(L, 1);
  if (Of(L).inHandler) return PushError(L, "sleep cannot wait inside on_receive's function");
  return WaitWork(L, DeadlineAfter(ms));
}

enum class Match { Text, Pattern, Hex };

// Where the Lua pattern at index 1 is first found in the pending bytes: At, End (what it used up)
// and its captures pushed; false when nowhere. Error: the pattern's own failure, if it failed.
bool FindPattern(lua_State* L, std::size_t& At, std::size_t& End, int& Captures,
                 std::string& Error) {
  Script& script = Of(L);
  const int base = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, script.find);
  lua_pushlstring(L, script.pending.data(), script.pending.size());
  lua_pushvalue(L, 1);
  if (lua_pcall(L, 2, LUA_MULTRET, 0) != LUA_OK) {
    const char* why = lua_tostring(L, -1);
    Error = why ? why : "the pattern failed";
    lua_settop(L, base);
    return false;
  }
  if (lua_isnil(L, base + 1)) {
    lua_settop(L, base);
    return false;
  }
  At = static_cast<std::size_t>(lua_tointeger(L, base + 1) - 1);
  End = static_cast<std::size_t>(lua_tointeger(L, base + 2));
  lua_rotate(L, base + 1, -2);  // the captures first, then the two positions
  lua_pop(L, 2);
  Captures = lua_gettop(L) - base;
  return true;
}

template <Match Kind>
int ExpectWork(lua_State* L) {
  std::size_t length = 0;
  const char* wanted = luaL_checklstring(L, 1, &length);
  const double ms = luaL_optnumber(L, 2, kDefaultExpectMs);
  lua_settop(L, 1);
  Script& script = Of(L);
  if (script.inHandler) return PushError(L, "expect cannot wait inside on_receive's function");
  std::optional<ScriptHexPattern> hex;
  if constexpr (Kind == Match::Hex) {
    std::string error;
    hex = ScriptHexPattern::Parse(std::string_view(wanted, length), error);
    if (!hex) return PushError(L, error);
  }
  const Clock::time_point deadline = DeadlineAfter(ms);
  for (;;) {
    if (script.channel.StopRequested()) return PushStop(L);
    if (!TakeArrived(L)) return kRaise;
    std::size_t at = std::string::npos;
    std::size_t end = 0;
    int captures = 0;
    if constexpr (Kind == Match::Text) {
      at = script.pending.find(wanted, 0, length);
      end = at + length;
    } else if constexpr (Kind == Match::Hex) {
      at = hex->FindIn(script.pending);
      end = at + hex->Size();
    } else {
      std::string error;
      if (!FindPattern(L, at, end, captures, error)) {
        at = std::string::npos;
        if (!error.empty()) return PushError(L, error);
      }
    }
    if (at != std::string::npos) {
      const int first = lua_gettop(L) - captures + 1;
      lua_pushlstring(L, script.pending.data() + at, end - at);
      lua_pushlstring(L, script.pending.data(), at);
      if (captures > 0) lua_rotate(L, first, 2);  // the match and what came before, then these
      script.pending.erase(0, end);
      return 2 + captures;
    }
    const char* why = !script.channel.PortOpen() ? "port closed"
                      : Clock::now() >= deadline ? "timeout"
                                                 : nullptr;
    if (why != nullptr) {
      lua_pushnil(L);
      lua_pushstring(L, why);
      return 2;
    }
    script.channel.Wait(deadline, true, true);
  }
}

// True, or nil and why not: a call's answer as the script gets it.
int PushAnswer(lua_State* L, const std::optional<std::string>& Answer) {
  if (!Answer) return PushStop(L);
  if (Answer->empty()) {
    lua_pushboolean(L, 1);
    return 1;
  }
  lua_pushnil(L);
  lua_pushlstring(L, Answer->data(), Answer->size());
  return 2;
}

int SendWork(lua_State* L) {
  if (lua_istable(L, 1)) {
    // A table of byte values becomes the string of those bytes, in place of the table.
    luaL_Buffer bytes;
    luaL_buffinit(L, &bytes);
    const lua_Integer count = luaL_len(L, 1);
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_geti(L, 1, i);
      int isInteger = 0;
      const lua_Integer value = lua_tointegerx(L, -1, &isInteger);
      lua_pop(L, 1);
      if (!isInteger || value < 0 || value > 255)
        return luaL_error(L, "send: item %d of the table is no byte (0 to 255)", int(i));
      luaL_addchar(&bytes, static_cast<char>(value));
    }
    luaL_pushresult(&bytes);
    lua_replace(L, 1);
  }
  std::size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  Script& script = Of(L);
  const ScriptCalls& calls = script.calls;
  return PushAnswer(L,
                    script.channel.Call<std::string>(
                        [&calls, bytes = std::string(text, length)] { return calls.Send(bytes); }));
}

int SendHexWork(lua_State* L) {
  std::size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  Script& script = Of(L);
  const ScriptCalls& calls = script.calls;
  // The same spelling as expect_hex's, without "??".
  std::string error;
  std::optional<ScriptHexPattern> bytes =
      ScriptHexPattern::Parse(std::string_view(text, length), error);
  if (!bytes) return PushError(L, error);
  if (bytes->HasAnyByte()) return PushError(L, "send_hex: \"??\" is no byte to send");
  return PushAnswer(L, script.channel.Call<std::string>(
                           [&calls, sent = bytes->Bytes()] { return calls.Send(sent); }));
}

// The arguments as one line, tab between them, as Lua's print makes it.
void PushLine(lua_State* L) {
  const int count = lua_gettop(L);
  luaL_Buffer line;
  luaL_buffinit(L, &line);
  for (int i = 1; i <= count; ++i) {
    if (i > 1) luaL_addchar(&line, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&line);
  }
  luaL_pushresult(&line);
}

template <ScriptChannel::OutputKind Kind>
int OutputWork(lua_State* L) {
  PushLine(L);
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  if (!Of(L).channel.Output(Kind, std::string(text, length))) return PushStop(L);
  return 0;
}

int OnReceiveWork(lua_State* L) {
  if (!lua_isnoneornil(L, 1)) luaL_checktype(L, 1, LUA_TFUNCTION);
  Script& script = Of(L);
  luaL_unref(L, LUA_REGISTRYINDEX, script.handler);
  script.handler = LUA_NOREF;
  if (lua_isfunction(L, 1)) {
    lua_settop(L, 1);
    script.handler = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  return 0;
}

template <bool Dtr>
int ModemLineWork(lua_State* L) {
  luaL_checktype(L, 1, LUA_TBOOLEAN);
  const bool on = lua_toboolean(L, 1);
  Script& script = Of(L);
  const ScriptCalls& calls = script.calls;
  return PushAnswer(L, script.channel.Call<std::string>(
                           [&calls, on] { return Dtr ? calls.SetDtr(on) : calls.SetRts(on); }));
}

int BreakWork(lua_State* L) {
  const lua_Integer ms = luaL_optinteger(L, 1, kDefaultBreakMs);
  luaL_argcheck(L, ms > 0 && ms <= kMostBreakMs, 1, "a Break lasts 1 to 60000 ms");
  Script& script = Of(L);
  if (script.inHandler) return PushError(L, "brk cannot wait inside on_receive's function");
  const ScriptCalls& calls = script.calls;
  const std::optional<std::string> answer =
      script.channel.Call<std::string>([&calls, ms] { return calls.SendBreak(int(ms)); });
  if (!answer) return PushStop(L);
  if (!answer->empty()) return PushAnswer(L, answer);
  // The window ends the Break on its own clock; the script goes on once it is over.
  const int waited = WaitWork(L, DeadlineAfter(double(ms)));
  if (waited == kRaise) return kRaise;
  return PushAnswer(L, std::string());
}

int CaptureWork(lua_State* L) {
  static const char* const kWhat[] = {"start", "stop", nullptr};
  const bool start = luaL_checkoption(L, 1, nullptr, kWhat) == 0;
  Script& script = Of(L);
  const ScriptCalls& calls = script.calls;
  return PushAnswer(
      L, script.channel.Call<std::string>([&calls, start] { return calls.Capture(start); }));
}

const char* const kParities[] = {"none", "odd", "even", "mark", "space", nullptr};

void PushLineSettings(lua_State* L, const ScriptLine& Line) {
  lua_createtable(L, 0, 4);
  lua_pushinteger(L, Line.baudRate);
  lua_setfield(L, -2, "baud");
  lua_pushinteger(L, 5 + int(Line.dataBits));
  lua_setfield(L, -2, "data_bits");
  lua_pushstring(L, kParities[int(Line.parity)]);
  lua_setfield(L, -2, "parity");
  switch (Line.stopBits) {
    case serial::TStopBits::_1:
      lua_pushinteger(L, 1);
      break;
    case serial::TStopBits::_1_5:
      lua_pushnumber(L, 1.5);
      break;
    case serial::TStopBits::_2:
      lua_pushinteger(L, 2);
      break;
  }
  lua_setfield(L, -2, "stop_bits");
}

// The change a table of line settings asks for; raises on a value no line has.
ScriptLineChange LineChangeOf(lua_State* L) {
  ScriptLineChange change;
  if (lua_getfield(L, 1, "baud") != LUA_TNIL) {
    int isInteger = 0;
    const lua_Integer baud = lua_tointegerx(L, -1, &isInteger);
    if (!isInteger || baud <= 0 || baud > 0xFFFFFFFF) luaL_error(L, "line: baud is a rate above 0");
    change.baudRate = std::uint32_t(baud);
  }
  if (lua_getfield(L, 1, "data_bits") != LUA_TNIL) {
    int isInteger = 0;
    const lua_Integer bits = lua_tointegerx(L, -1, &isInteger);
    if (!isInteger || bits < 5 || bits > 8) luaL_error(L, "line: data_bits is 5, 6, 7 or 8");
    change.dataBits = serial::TByteSize(bits - 5);
  }
  if (lua_getfield(L, 1, "parity") != LUA_TNIL) {
    const char* parity = lua_tostring(L, -1);
    int found = -1;
    for (int i = 0; parity != nullptr && kParities[i] != nullptr; ++i)
      if (std::strcmp(parity, kParities[i]) == 0) found = i;
    if (found < 0)
      luaL_error(L, "line: parity is \"none\", \"odd\", \"even\", \"mark\" or \"space\"");
    change.parity = serial::TParity(found);
  }
  if (lua_getfield(L, 1, "stop_bits") != LUA_TNIL) {
    const lua_Number bits = lua_tonumber(L, -1);
    if (bits == 1) {
      change.stopBits = serial::TStopBits::_1;
    } else if (bits == 1.5) {
      change.stopBits = serial::TStopBits::_1_5;
    } else if (bits == 2) {
      change.stopBits = serial::TStopBits::_2;
    } else {
      luaL_error(L, "line: stop_bits is 1, 1.5 or 2");
    }
  }
  lua_settop(L, 1);
  return change;
}

int LineWork(lua_State* L) {
  Script& script = Of(L);
  const ScriptCalls& calls = script.calls;
  if (lua_isnoneornil(L, 1)) {
    const std::optional<ScriptLine> line =
        script.channel.Call<ScriptLine>([&calls] { return calls.ReadLine(); });
    if (!line) return PushStop(L);
    PushLineSettings(L, *line);
    return 1;
  }
  luaL_checktype(L, 1, LUA_TTABLE);
  const ScriptLineChange change = LineChangeOf(L);
  return PushAnswer(
      L, script.channel.Call<std::string>([&calls, change] { return calls.SetLine(change); }));
}

int ExitWork(lua_State* L) {
  lua_pushlightuserdata(L, &exitKey);
  return kRaise;
}

// Lua's libraries and the terminal's globals; protected, as opening them can run out of memory.
int Setup(lua_State* L) {
  luaL_openlibs(L);
  lua_getglobal(L, "string");
  lua_getfield(L, -1, "find");
  Of(L).find = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  lua_getglobal(L, "os");
  lua_pushcfunction(L, Global<ExitWork>);
  lua_setfield(L, -2, "exit");
  lua_pop(L, 1);
  const luaL_Reg globals[] = {
      {"send", Global<SendWork>},
      {"send_hex", Global<SendHexWork>},
      {"expect", Global<ExpectWork<Match::Text>>},
      {"expect_pattern", Global<ExpectWork<Match::Pattern>>},
      {"expect_hex", Global<ExpectWork<Match::Hex>>},
      {"sleep", Global<SleepWork>},
      {"on_receive", Global<OnReceiveWork>},
      {"line", Global<LineWork>},
      {"dtr", Global<ModemLineWork<true>>},
      {"rts", Global<ModemLineWork<false>>},
      {"brk", Global<BreakWork>},
      {"capture", Global<CaptureWork>},
      {"log", Global<OutputWork<ScriptChannel::OutputKind::Log>>},
      {"print", Global<OutputWork<ScriptChannel::OutputKind::Print>>},
      {nullptr, nullptr},
  };
  lua_pushglobaltable(L);
  luaL_setfuncs(L, globals, 0);
  return 0;
}

ScriptOutcome Failure(std::string Message) {
  ScriptOutcome outcome;
  outcome.end = ScriptEnd::Failed;
  const std::size_t lineEnd = Message.find('\n');
  outcome.error = Message.substr(0, lineEnd);
  if (lineEnd != std::string::npos) outcome.traceback = Message.substr(lineEnd + 1);
  return outcome;
}

}  // namespace

ScriptOutcome RunLuaScript(const std::string& ChunkName, const std::string& Source,
                           ScriptChannel& Channel, const ScriptCalls& Calls) {
  const std::unique_ptr<lua_State, LuaClose> state(luaL_newstate());
  if (!state) return Failure("not enough memory for Lua");
  lua_State* const L = state.get();
  Script script(Channel, Calls);
  *static_cast<Script**>(lua_getextraspace(L)) = &script;
  lua_pushcfunction(L, Traceback);
  lua_pushcfunction(L, Setup);
  int status = lua_pcall(L, 0, 0, 1);
  if (status == LUA_OK) {
    const std::string chunk = "@" + ChunkName;
    status = luaL_loadbufferx(L, Source.data(), Source.size(), chunk.c_str(), "t");
    if (status == LUA_OK) {
      lua_sethook(L, Hook, LUA_MASKCOUNT, kHookEvery);
      status = lua_pcall(L, 0, 0, 1);
    }
  }
  if (status == LUA_OK || lua_touserdata(L, -1) == &exitKey) return {};
  // Stopped: whatever the script made of the stop on its way out.
  if (Channel.StopRequested() || lua_touserdata(L, -1) == &stopKey)
    return {ScriptEnd::Stopped, {}, {}};
  const char* message = lua_tostring(L, -1);
  return Failure(message ? message : "the script failed");
}

}  // namespace ui
