// The bytes that wait to go out on a network port's connection, in the order they were queued:
// pieces of data (already encoded for the connection: IAC doubled over Telnet) and commands.
// The connection takes them as it has room. A purge drops the data that has not begun to go out,
// and of a piece that has, the rest after the last whole byte of data (never half of a doubled
// IAC); commands are never dropped. While the server holds our data (RFC 2217's flow-control
// suspend) nothing goes out from the first piece of data on, so that a command never overtakes
// data queued before it.
//
// Threads: none of its own; the network device uses it under its lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace platform {

class NetworkOutput {
 public:
  void AppendData(std::span<const std::uint8_t> encoded) { Append(Kind::Data, encoded); }
  void AppendCommand(std::span<const std::uint8_t> bytes) { Append(Kind::Command, bytes); }

  // The bytes not sent yet, data and commands.
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // The bytes to send next, in one piece; empty when nothing is to go now.
  std::span<const std::uint8_t> Next(bool dataHeld) const;
  // `count` bytes of Next's span went out.
  void Sent(std::size_t count);

  void DropUnsentData();

 private:
  enum class Kind : std::uint8_t { Data, Command };
  struct Piece {
    Kind kind;
    std::vector<std::uint8_t> bytes;
    std::size_t sent = 0;
  };
  void Append(Kind kind, std::span<const std::uint8_t> bytes);

  std::deque<Piece> pieces_;
  std::size_t size_ = 0;
};

}  // namespace platform
