/*
 * Moves bytes between one client connection and records the test can read. Each turn of Serve
 * takes what is queued in outbox_, sends it, then reads for a short while and feeds what came to
 * the decoder. The decoder calls back into this object, which records data and commands and queues
 * replies for the next turn to send. The test's own calls only touch the shared state under
 * mutex_, so sending and closing happen later, on the server's thread.
 */
#include "tests/platform/scripted_com_port_server.h"

namespace platform {

using namespace std::chrono_literals;

ScriptedComPortServer::ScriptedComPortServer(bool takesComPortOption, AnswerRule rule)
    : takesComPortOption_(takesComPortOption), rule_(std::move(rule)) {
  thread_ = std::thread([this] { Serve(); });
}

ScriptedComPortServer::~ScriptedComPortServer() {
  {
    // The lock must be released before the join: Serve needs mutex_ to see stopping_, so holding
    // it here would hang both threads.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  thread_.join();
}

void ScriptedComPortServer::Serve() {
  // The client connects before the test goes on; a connection that never comes ends nothing
  // but this thread, and the test's waits fail.
  if (!server_.Accept()) return;
  TelnetDecoder decoder;
  for (;;) {
    std::vector<std::uint8_t> out;
    bool close = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      // Taking the queue and closing_ under one lock means bytes queued before Close() are sent
      // before the connection ends, while the send itself runs unlocked.
      out.swap(outbox_);
      close = closing_;
    }
    if (!out.empty()) server_.Send({reinterpret_cast<const char*>(out.data()), out.size()});
    if (close) {
      server_.CloseConnection();
      return;
    }
    // The 10 ms limit also bounds how long newly queued bytes or a stop request wait while the
    // client is silent.
    const std::string bytes = server_.ReceiveSome(65536, 10ms);
    if (bytes.empty()) continue;
    std::lock_guard lock(mutex_);
    decoder.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, *this);
    changed_.notify_all();
  }
}

// The decoder's calls come on the server's thread, under mutex_.
void ScriptedComPortServer::OnData(std::span<const std::uint8_t> bytes) {
  data_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void ScriptedComPortServer::OnNegotiation(TelnetVerb verb, std::uint8_t option) {
  // Whatever the client asks for it may do or have, but COM-PORT-OPTION only if the test says.
  const bool agree = option != telnet::kComPortOption || takesComPortOption_;
  switch (verb) {
    case TelnetVerb::Will:
      AppendTelnetNegotiation(agree ? TelnetVerb::Do : TelnetVerb::Dont, option, outbox_);
      break;
    case TelnetVerb::Do:
      AppendTelnetNegotiation(agree ? TelnetVerb::Will : TelnetVerb::Wont, option, outbox_);
      break;
    case TelnetVerb::Wont:
    case TelnetVerb::Dont:
      break;
  }
}

void ScriptedComPortServer::OnSubnegotiation(std::uint8_t option,
                                             std::span<const std::uint8_t> payload) {
  if (option != telnet::kComPortOption || payload.empty()) return;
  ComPortCommand command{payload[0], 0};
  // The value is read high byte first: 00 00 25 80 becomes 0x2580, or 9600. A command without
  // value bytes keeps 0.
  for (std::size_t i = 1; i < payload.size(); ++i)
    command.value = (command.value << 8) | payload[i];
  commands_.push_back(command);
  // The rule runs with mutex_ held, so it must not call this server's locking methods, such as
  // Data() or SendData(). A command left unanswered has already been recorded.
  const std::optional<ComPortCommand> answer = rule_(command);
  if (!answer) return;
  ComPortCommand reply = *answer;
  reply.code = static_cast<std::uint8_t>(reply.code + cpo::kServerOffset);
  // The rate goes in four bytes whatever the code, as AppendComPortCommand writes it.
  std::vector<std::uint8_t> bytes;
  AppendComPortCommand({answer->code, answer->value}, bytes);
  // IAC SB 44 <code> ...: the code is the fourth byte.
  bytes[3] = reply.code;
  outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
}

std::string ScriptedComPortServer::Data() const {
  std::lock_guard lock(mutex_);
  return data_;
}

std::vector<ComPortCommand> ScriptedComPortServer::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

bool ScriptedComPortServer::WaitFor(
    const std::function<bool(const std::string&, const std::vector<ComPortCommand>&)>& ready,
    std::chrono::milliseconds within) {
  std::unique_lock lock(mutex_);
  // The predicate is tested before the first wait, so records that came earlier count. It runs
  // under mutex_ and must use its arguments, not Data() or Commands().
  return changed_.wait_for(lock, within, [&] { return ready(data_, commands_); });
}

void ScriptedComPortServer::SendRaw(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
}

void ScriptedComPortServer::SendData(std::string_view data) {
  std::vector<std::uint8_t> bytes;
  AppendTelnetData({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, bytes);
  SendRaw(std::move(bytes));
}

void ScriptedComPortServer::SendMessage(std::uint8_t code, std::vector<std::uint8_t> value) {
  value.insert(value.begin(), static_cast<std::uint8_t>(code + cpo::kServerOffset));
  std::vector<std::uint8_t> bytes;
  AppendTelnetSubnegotiation(telnet::kComPortOption, value, bytes);
  SendRaw(std::move(bytes));
}

void ScriptedComPortServer::Close() {
  std::lock_guard lock(mutex_);
  closing_ = true;
}

}  // namespace platform
