// The layer's input queue and the filter that bytes pass on their way into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/input_queue.h"
#include "platform/posix/input_filter.h"

namespace platform::posix {
namespace {

using namespace std::string_literals;

// The string is taken by value because Apply works in place: the span covers the copy's own
// storage, and the caller's chunk stays as it was.
std::string Filtered(InputFilter& filter, std::string bytes, const InputFilterSettings& settings,
                     MarkedErrors& seen) {
  auto* data = reinterpret_cast<std::byte*>(bytes.data());
  // The span is built with the old size before resize runs; the count Apply returns then cuts off
  // what the filter took out.
  bytes.resize(filter.Apply({data, bytes.size()}, settings, seen));
  return bytes;
}

// One row of the table below: delivered is the output of all chunks joined, and the two flags are
// what must have been seen after the last one.
struct FilterCase {
  std::string name;
  InputFilterSettings settings;
  std::vector<std::string> chunks;  // as they come from the device, one read each
  std::string delivered;
  bool byteWithError;
  bool zeroWithError;
};

class InputFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(InputFilterTest, DeliversWhatWindowsWould) {
  const FilterCase& c = GetParam();
  InputFilter filter;
  MarkedErrors seen;
  std::string delivered;
  // One filter and one MarkedErrors serve all chunks, so a mark cut by a read's end can be
  // finished by the next: "a\377" then "\0X" gives "aX" with byteWithError set.
  for (const std::string& chunk : c.chunks)
    delivered += Filtered(filter, chunk, c.settings, seen);
  EXPECT_EQ(delivered, c.delivered);
  EXPECT_EQ(seen.byteWithError, c.byteWithError);
  EXPECT_EQ(seen.zeroWithError, c.zeroWithError);
}

// Settings: {dropZeros, readMarks, replaceErrors, errorChar}
const InputFilterSettings kPlain{};
const InputFilterSettings kDropZeros{true, false, false, 0};
const InputFilterSettings kMarks{false, true, false, 0};
const InputFilterSettings kMarksReplace{false, true, true, '?'};
// The replacement is itself a zero, so with dropZeros on it vanishes too: a, marked X, b comes out
// as "ab".
const InputFilterSettings kMarksReplaceDrop{true, true, true, 0};

// The s suffix keeps the zeros inside the literals, where a plain literal would end at the first.
// Octal \377 stops after three digits; a hex escape would swallow a following b or A.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFilterTest,
    testing::Values(
        FilterCase{"PlainKeepsEveryByte", kPlain, {"a\0\377\0b"s}, "a\0\377\0b"s, false, false},
        FilterCase{"ZerosDropped", kDropZeros, {"\0a\0\0b\0"s}, "ab", false, false},
        FilterCase{"DoubledEscapeIsOneRealByte", kMarks, {"a\377\377b"s}, "a\377b", false, false},
        FilterCase{"MarkedByteDeliveredAsItCame", kMarks, {"a\377\0Xb"s}, "aXb", true, false},
        FilterCase{"MarkedByteReplaced", kMarksReplace, {"a\377\0Xb"s}, "a?b", true, false},
        FilterCase{"BreakIsAZeroWithAnError", kMarks, {"a\377\0\0b"s}, "a\0b"s, false, true},
        FilterCase{"BreakReplacedToo", kMarksReplace, {"\377\0\0"s}, "?", false, true},
        FilterCase{
            "ReplacedByZeroThenDropped", kMarksReplaceDrop, {"a\377\0Xb"s}, "ab", true, false},
        FilterCase{"PlainZeroStaysWithMarks", kMarks, {"a\0b"s}, "a\0b"s, false, false},
        FilterCase{"MarkSplitAfterEscape", kMarks, {"a\377"s, "\0X"s}, "aX", true, false},
        FilterCase{"MarkSplitAfterZero", kMarksReplace, {"a\377\0"s, "Xb"s}, "a?b", true, false},
        FilterCase{"EscapePairSplit", kMarks, {"\377"s, "\377"s}, "\377", false, false},
        FilterCase{"StrayEscapeKeptAsItCame", kMarks, {"\377A"s}, "\377A", false, false}),
    [](const testing::TestParamInfo<FilterCase>& param) { return param.param.name; });

TEST(InputFilterStateTest, ResetForgetsAHalfReadMark) {
  InputFilter filter;
  MarkedErrors seen;
  EXPECT_EQ(Filtered(filter, "a\377\0"s, kMarks, seen), "a");
  filter.Reset();  // a purge emptied the queue: the next byte is a byte of its own
  EXPECT_EQ(Filtered(filter, "X"s, kMarks, seen), "X");
  // X is delivered under kMarks whether or not it is taken as marked, so only this check shows
  // that the half mark was forgotten.
  EXPECT_FALSE(seen.any());
}

// The last case sets every flag beside '\xFF', which is negative where char is signed, so a sign
// extension spilling over the flags would show.
TEST(InputFilterSettingsTest, PackRoundTrips) {
  for (const InputFilterSettings& settings :
       {kPlain, kDropZeros, kMarks, kMarksReplace, InputFilterSettings{true, true, true, '\xFF'}})
    EXPECT_EQ(InputFilterSettings::Unpack(settings.Pack()), settings);
}

std::string Take(InputQueue& queue, std::size_t most) {
  std::string out(most, '\0');
  out.resize(queue.Take(out.data(), most));
  return out;
}

// Free space may come in two pieces at the wrap, hence the loop. Bytes beyond the capacity fail
// the assertion, which leaves this helper but not the calling test.
void Put(InputQueue& queue, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::span<std::byte> room = queue.FreeSpace();
    ASSERT_FALSE(room.empty());
    const std::size_t n = std::min(room.size(), bytes.size() - done);
    std::memcpy(room.data(), bytes.data() + done, n);
    queue.Commit(n);
    done += n;
  }
}

TEST(InputQueueTest, KeepsOrderAcrossTheWrap) {
  InputQueue queue(8);
  Put(queue, "abcdef");
  EXPECT_EQ(Take(queue, 4), "abcd");
  // Two bytes remain of eight, so six fit: two at the end of the storage, four at its start.
  Put(queue, "ghijkl");  // wraps round the end of the storage
  EXPECT_TRUE(queue.full());
  EXPECT_TRUE(queue.FreeSpace().empty());
  EXPECT_EQ(Take(queue, 100), "efghijkl");
  EXPECT_EQ(queue.size(), 0u);
}

TEST(InputQueueTest, EmptyQueueOffersAllItsRoomInOnePiece) {
  InputQueue queue(8);
  Put(queue, "abcde");
  EXPECT_EQ(Take(queue, 5), "abcde");
  // Five bytes went in and out, yet the room must not be split at that position.
  EXPECT_EQ(queue.FreeSpace().size(), 8u);
}

TEST(InputQueueTest, ReserveGrowsAndKeepsWrappedBytes) {
  InputQueue queue(4);
  Put(queue, "abc");
  EXPECT_EQ(Take(queue, 2), "ab");
  Put(queue, "def");  // wrapped: c d e f
  ASSERT_TRUE(queue.Reserve(16));
  EXPECT_EQ(queue.capacity(), 16u);
  Put(queue, "ghij");
  EXPECT_EQ(Take(queue, 100), "cdefghij");
  EXPECT_TRUE(queue.Reserve(2));  // never shrinks
  EXPECT_EQ(queue.capacity(), 16u);
}

TEST(InputQueueTest, ClearEmpties) {
  InputQueue queue(4);
  Put(queue, "abcd");
  queue.Clear();
  EXPECT_EQ(queue.size(), 0u);
  EXPECT_EQ(Take(queue, 4), "");
}

}  // namespace
}  // namespace platform::posix
