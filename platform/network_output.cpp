#include "platform/network_output.h"

#include <algorithm>

#include "platform/telnet_codec.h"

namespace platform {
namespace {

// Where a piece of data partly sent may end: after the bytes sent, unless they end on the first
// half of a doubled IAC. Every 0xFF of encoded data is doubled, so within a run of them the pairs
// start at the run's start. Raw TCP data has no pairs, and keeping one byte more does no harm.
std::size_t SafeEnd(const std::vector<std::uint8_t>& bytes, std::size_t sent) {
  std::size_t run = 0;
  while (run < sent && bytes[sent - 1 - run] == telnet::kIac)
    ++run;
  return run % 2 == 1 && sent < bytes.size() ? sent + 1 : sent;
}

}  // namespace

void NetworkOutput::Append(Kind kind, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  // Runs of one kind share a piece, so that many small writes do not make many pieces; a piece
  // that has begun to go out takes no more, so that it ends and its room is given back.
  if (pieces_.empty() || pieces_.back().kind != kind || pieces_.back().sent > 0)
    pieces_.push_back({kind, {}, 0});
  std::vector<std::uint8_t>& into = pieces_.back().bytes;
  into.insert(into.end(), bytes.begin(), bytes.end());
  size_ += bytes.size();
}

std::span<const std::uint8_t> NetworkOutput::Next(bool dataHeld) const {
  if (pieces_.empty()) return {};
  const Piece& first = pieces_.front();
  if (dataHeld && first.kind == Kind::Data) return {};
  return std::span<const std::uint8_t>(first.bytes).subspan(first.sent);
}

void NetworkOutput::Sent(std::size_t count) {
  while (count > 0 && !pieces_.empty()) {
    Piece& first = pieces_.front();
    const std::size_t taken = std::min(count, first.bytes.size() - first.sent);
    first.sent += taken;
    size_ -= taken;
    count -= taken;
    if (first.sent == first.bytes.size()) pieces_.pop_front();
  }
}

void NetworkOutput::DropUnsentData() {
  std::deque<Piece> kept;
  for (Piece& piece : pieces_) {
    if (piece.kind == Kind::Command) {
      kept.push_back(std::move(piece));
    } else if (piece.sent > 0) {
      piece.bytes.resize(SafeEnd(piece.bytes, piece.sent));
      if (piece.sent < piece.bytes.size()) kept.push_back(std::move(piece));
    }
  }
  pieces_ = std::move(kept);
  size_ = 0;
  for (const Piece& piece : pieces_)
    size_ += piece.bytes.size() - piece.sent;
}

}  // namespace platform
