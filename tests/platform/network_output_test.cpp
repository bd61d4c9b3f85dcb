// What waits to go out on a network port's connection: it goes in order, a purge drops only the
// data that has not begun to go out and never splits a doubled IAC, commands survive purges, and
// held data holds back what was queued after it.
#include "platform/network_output.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/telnet_codec.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// Sends everything that may go now, at most `limit` bytes per piece, `most` in all.
std::string Drain(NetworkOutput& output, bool held = false, std::size_t most = SIZE_MAX,
                  std::size_t limit = SIZE_MAX) {
  std::string sent;
  while (sent.size() < most) {
    const std::span<const std::uint8_t> next = output.Next(held);
    if (next.empty()) break;
    const std::size_t count = std::min({next.size(), limit, most - sent.size()});
    sent.append(reinterpret_cast<const char*>(next.data()), count);
    output.Sent(count);
  }
  return sent;
}

TEST(NetworkOutput, DataAndCommandsGoInTheOrderQueued) {
  NetworkOutput output;
  output.AppendData(B("ab"));
  output.AppendCommand(B("<c1>"));
  output.AppendData(B("cd"));
  output.AppendData(B("ef"));
  output.AppendCommand(B("<c2>"));
  EXPECT_EQ(output.size(), 14u);
  EXPECT_EQ(Drain(output, false, SIZE_MAX, 3), "ab<c1>cdef<c2>");
  EXPECT_TRUE(output.empty());
}

TEST(NetworkOutput, HeldDataHoldsBackTheCommandsBehindIt) {
  NetworkOutput output;
  output.AppendCommand(B("<c1>"));
  output.AppendData(B("data"));
  output.AppendCommand(B("<c2>"));
  EXPECT_EQ(Drain(output, true), "<c1>");
  EXPECT_EQ(output.size(), 8u);
  EXPECT_EQ(Drain(output, false), "data<c2>");
}

TEST(NetworkOutput, APurgeDropsUnsentDataAndKeepsCommands) {
  NetworkOutput output;
  output.AppendData(B("first"));
  output.AppendCommand(B("<c1>"));
  output.AppendData(B("second"));
  output.AppendCommand(B("<c2>"));
  EXPECT_EQ(Drain(output, false, 2), "fi");
  output.DropUnsentData();
  EXPECT_EQ(output.size(), 8u);
  EXPECT_EQ(Drain(output), "<c1><c2>");
}

TEST(NetworkOutput, APurgeNeverLeavesHalfOfADoubledIac) {
  // Encoded data "a" 0xFF 0xFF "b": cut after each number of bytes sent, the rest is whole bytes.
  Bytes encoded;
  AppendTelnetData(Bytes{'a', 0xFF, 0xFF, 'b'}, encoded);  // a IAC IAC IAC IAC b
  ASSERT_EQ(encoded.size(), 6u);
  const std::size_t keptAfter[] = {0, 1, 3, 3, 5, 5, 6};
  for (std::size_t sent = 1; sent < encoded.size(); ++sent) {
    NetworkOutput output;
    output.AppendData(encoded);
    output.AppendCommand(B("<c>"));
    std::string all = Drain(output, false, sent);
    output.DropUnsentData();
    all += Drain(output);
    const std::string expected =
        std::string(encoded.begin(), encoded.begin() + static_cast<long>(keptAfter[sent])) + "<c>";
    EXPECT_EQ(all, expected) << "cut after " << sent;
  }
}

TEST(NetworkOutput, APurgeCutsThePieceUnderWayAndDropsWhatFollowsIt) {
  NetworkOutput output;
  output.AppendData(B("abc"));
  EXPECT_EQ(Drain(output, false, 1), "a");
  output.AppendData(B("def"));
  output.DropUnsentData();
  // What followed the piece under way was dropped with the rest of it.
  EXPECT_EQ(Drain(output), "");
}

}  // namespace
}  // namespace platform
