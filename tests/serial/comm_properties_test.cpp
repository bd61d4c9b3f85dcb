// TComm's properties without a device: constructor values, the rules of CommPort, InputLen and
// InBufferSize, and the notification window's procedure.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "serial/block_pool.h"
#include "serial/comm.h"
#include "serial/received_block.h"
#include "tests/serial/case_name.h"
#include "tests/serial/event_log.h"

namespace serial_test {
namespace {

using serial::TComm;

// Checks TComm without opening a port, in two parts. The first sets properties on a closed
// component and reads them back, including the cases where a value is adjusted or ignored. The
// second feeds notifications to the component, either straight into NotifyWndProc or posted to its
// window's target and delivered by DeliverPending or PumpUntil. Received bytes travel as a pointer
// to a block in lParam with their count in wParam. The component owns that block once the message
// is handed over and must free it whether a handler runs, throws, is absent or destroys the
// component.
TEST(CommDefaults, ConstructorValues) {
  TComm comm;
  EXPECT_EQ(comm.CommPortIndex(), 0u);
  EXPECT_EQ(comm.CommPortName(), "");
  EXPECT_FALSE(comm.PortOpen());
  EXPECT_EQ(comm.CommPort(), 1);
  EXPECT_EQ(comm.PortOpenError(), "");
  EXPECT_EQ(comm.PortOpenSystemError(), "");
  EXPECT_EQ(comm.Output(), "");
  EXPECT_EQ(comm.InputLen(), 1);
  EXPECT_EQ(comm.InBufferSize(), 2048);
  EXPECT_EQ(comm.CommName(), "COM1");
  EXPECT_EQ(comm.BaudRate(), 9600u);
  EXPECT_FALSE(comm.ParityCheck());
  EXPECT_FALSE(comm.Outx_CtsFlow());
  EXPECT_FALSE(comm.Outx_DsrFlow());
  EXPECT_EQ(comm.DtrControl(), serial::TDtrControl::DtrDisable);
  EXPECT_FALSE(comm.DsrSensitivity());
  EXPECT_FALSE(comm.TxContinueOnXoff());
  EXPECT_FALSE(comm.Outx_XonXoffFlow());
  EXPECT_FALSE(comm.Inx_XonXoffFlow());
  EXPECT_FALSE(comm.ReplaceWhenParityError());
  EXPECT_FALSE(comm.IgnoreNullChar());
  EXPECT_EQ(comm.RtsControl(), serial::TRtsControl::RtsDisable);
  EXPECT_EQ(comm.XonLimit(), 500);
  EXPECT_EQ(comm.XoffLimit(), 500);
  EXPECT_EQ(comm.ByteSize(), serial::TByteSize::_8);
  EXPECT_EQ(comm.Parity(), serial::TParity::None);
  EXPECT_EQ(comm.StopBits(), serial::TStopBits::_1);
  EXPECT_EQ(comm.XonChar(), 0x11);
  EXPECT_EQ(comm.XoffChar(), 0x13);
  EXPECT_EQ(comm.ReplacedChar(), 0);
  EXPECT_EQ(comm.ReadIntervalTimeout(), 100u);
  EXPECT_EQ(comm.ReadTotalTimeoutMultiplier(), 0u);
  EXPECT_EQ(comm.ReadTotalTimeoutConstant(), 0u);
  EXPECT_EQ(comm.WriteTotalTimeoutMultiplier(), 0u);
  EXPECT_EQ(comm.WriteTotalTimeoutConstant(), 0u);
  EXPECT_FALSE(comm.OnReceiveData());
  EXPECT_FALSE(comm.OnRequestHangup());
  EXPECT_FALSE(comm.OnReceiveError());
  EXPECT_FALSE(comm.OnModemStateChange());
  EXPECT_FALSE(comm.OnSendDataEmpty());
}

// Each value differs from the constructor's (9600, None, 0 and 0x11), so a setter that did nothing
// would be caught.
TEST(CommDefaults, SettersStoreWhileClosed) {
  TComm comm;
  comm.SetBaudRate(250000);
  comm.SetParity(serial::TParity::Mark);
  comm.SetReadTotalTimeoutConstant(7);
  comm.SetXonChar('A');
  EXPECT_EQ(comm.BaudRate(), 250000u);
  EXPECT_EQ(comm.Parity(), serial::TParity::Mark);
  EXPECT_EQ(comm.ReadTotalTimeoutConstant(), 7u);
  EXPECT_EQ(comm.XonChar(), 'A');
  EXPECT_FALSE(comm.PortOpen());
}

// One row: an optional name written first, then the port number to set, then the number and name
// that must result.
struct CommPortCase {
  const char* what;
  std::string nameBefore;  // "" keeps the constructor's name
  serial::Byte value;
  serial::Byte expectedPort;
  std::string expectedName;
};

class CommPortRules : public ::testing::TestWithParam<CommPortCase> {};

// The name is written before the number because the number may replace it. Setting 1 on a new
// component is no change, so "COM2" stays; setting 4 is one, so "ttyUSB0" becomes "COM4". Zero is
// ignored and leaves both port and name as they were.
TEST_P(CommPortRules, NameFollowsOnlyARealChange) {
  const CommPortCase& c = GetParam();
  TComm comm;
  if (!c.nameBefore.empty()) comm.SetCommName(c.nameBefore);
  comm.SetCommPort(c.value);
  EXPECT_EQ(comm.CommPort(), c.expectedPort);
  EXPECT_EQ(comm.CommName(), c.expectedName);
}

// The last argument names each row through CaseName, since GoogleTest accepts only letters, digits
// and underscores there. Descriptions must stay distinct after that replacement, as duplicate
// names are rejected.
INSTANTIATE_TEST_SUITE_P(Table, CommPortRules,
                         ::testing::Values(CommPortCase{"zero changes nothing", "", 0, 1, "COM1"},
                                           CommPortCase{"12 names COM12", "", 12, 12, "COM12"},
                                           CommPortCase{"no leading zeros", "", 3, 3, "COM3"},
                                           CommPortCase{"255", "", 255, 255, "COM255"},
                                           CommPortCase{"same value keeps a name written directly",
                                                        "COM2", 1, 1, "COM2"},
                                           CommPortCase{
                                               "a new value overrides a name written directly",
                                               "ttyUSB0", 4, 4, "COM4"}),
                         [](const auto& tested) { return CaseName(tested.param.what); });

// The order of the first two fields matters: InputLen is judged against the buffer size in force
// when it is set.
struct LengthCase {
  serial::Word bufferSize;  // InBufferSize set first
  serial::Word inputLen;    // then InputLen
  serial::Word expectedBufferSize;
  serial::Word expectedInputLen;
};

class InputLenRules : public ::testing::TestWithParam<LengthCase> {};

// With a buffer of 10, asking for 65535 is too much and the constructor's 1 stays. With a buffer
// of 0, the size becomes 1 first, so asking for 2 is refused too, while asking for 0 takes the
// whole buffer, which is 1.
TEST_P(InputLenRules, StaysWithinTheBuffer) {
  const LengthCase& c = GetParam();
  TComm comm;
  comm.SetInBufferSize(c.bufferSize);
  comm.SetInputLen(c.inputLen);
  EXPECT_EQ(comm.InBufferSize(), c.expectedBufferSize);
  EXPECT_EQ(comm.InputLen(), c.expectedInputLen);
}

INSTANTIATE_TEST_SUITE_P(Table, InputLenRules,
                         ::testing::Values(
                             // InputLen 0 takes InBufferSize
                             LengthCase{2048, 0, 2048, 2048},
                             // up to InBufferSize is stored
                             LengthCase{2048, 2048, 2048, 2048}, LengthCase{2048, 7, 2048, 7},
                             // beyond it the old value stays
                             LengthCase{2048, 2049, 2048, 1}, LengthCase{10, 65535, 10, 1},
                             // InBufferSize 0 becomes 1
                             LengthCase{0, 0, 1, 1}, LengthCase{0, 2, 1, 1},
                             LengthCase{65535, 65535, 65535, 65535}));

// The limit is checked only when InputLen is set. 2048 fits the default buffer, and shrinking that
// to 16 afterwards leaves InputLen larger than the buffer, so code that reads both cannot rely on
// InputLen being the smaller.
TEST(InputLenRules, LoweringTheBufferLeavesInputLenAlone) {
  TComm comm;
  comm.SetInputLen(2048);
  comm.SetInBufferSize(16);
  EXPECT_EQ(comm.InputLen(), 2048);  // the worker clamps its reads instead (receive tests)
  EXPECT_EQ(comm.InBufferSize(), 16);
}

class NotifyWndProcTest : public ::testing::Test {
 protected:
  // Packs the bytes into a block and returns its address in the form lParam carries. The block
  // needs its own copy of the bytes, because callers pass temporaries that are gone before a
  // posted message is delivered. Each result belongs in exactly one message, whose receiver frees
  // it.
  static std::intptr_t DataBlock(const std::string& bytes, std::int64_t readTime = 0) {
    return reinterpret_cast<std::intptr_t>(
        serial::MakeReceivedBlock(bytes.data(), bytes.size(), readTime));
  }
  TComm comm;
};

TEST_F(NotifyWndProcTest, DataReachesTheHandlerWithItsZeroAfter) {
  std::string seen;
  // Starts as something other than zero, so the check below passes only if the handler really read
  // a zero behind the data.
  char after = 'x';
  serial::Word length = 0;
  std::int64_t readTime = 0;
  comm.SetOnReceiveData([&](TComm& sender, const char* buffer, serial::Word n) {
    EXPECT_EQ(&sender, &comm);
    seen.assign(buffer, n);
    length = n;
    // Reading one past the length is allowed here because a received block keeps a zero after its
    // bytes.
    after = buffer[n];
    readTime = sender.LastReceiveTime();  // the block's time, beyond the zero
  });
  // The explicit length keeps the bytes after the embedded zero; without it the string would end
  // at "a". The time used below does not fit in 32 bits, so a shortened one would be noticed.
  const std::string bytes("a\0b\xFFz", 5);
  EXPECT_EQ(comm.NotifyWndProc({serial::COMM_DATA_RECEIVED, 5, DataBlock(bytes, 1734567890123)}),
            0);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(seen, bytes);
  EXPECT_EQ(after, '\0');
  EXPECT_EQ(readTime, 1734567890123);
}

TEST_F(NotifyWndProcTest, DataWithoutAHandlerIsStillFreed) {
  // Under AddressSanitizer a block that is not freed fails the run as a leak.
  EXPECT_EQ(comm.NotifyWndProc({serial::COMM_DATA_RECEIVED, 3, DataBlock("abc")}), 0);
}

// The exception has to pass through NotifyWndProc to the caller, with the block released on the
// way. This check sees only the exception; a block left behind shows up in the leak check.
TEST_F(NotifyWndProcTest, AHandlerThatThrowsStillFreesTheBlock) {
  comm.SetOnReceiveData([](TComm&, const char*, serial::Word) { throw std::runtime_error("x"); });
  EXPECT_THROW(comm.NotifyWndProc({serial::COMM_DATA_RECEIVED, 3, DataBlock("abc")}),
               std::runtime_error);
}

// The log's number comes from lParam: 0x8 is recorded as 8 for the receive error and 12 as 12 for
// the modem state. wParam is 0 throughout and plays no part in these notices.
TEST_F(NotifyWndProcTest, EachNotificationRaisesItsEvent) {
  EventLog log;
  log.Attach(comm);
  EXPECT_EQ(comm.NotifyWndProc({serial::COMM_RECEIVE_ERROR, 0, 0x8}), 0);
  EXPECT_EQ(comm.NotifyWndProc({serial::COMM_REQUEST_HANGUP, 0, 0}), 0);
  EXPECT_EQ(comm.NotifyWndProc({serial::COMM_MODEM_STATE, 0, 12}), 0);
  EXPECT_EQ(comm.NotifyWndProc({serial::COMM_SEND_EMPTY, 0, 0}), 0);
  EXPECT_EQ(log.notices, (std::vector<Notice>{{serial::COMM_RECEIVE_ERROR, 8, {}},
                                              {serial::COMM_REQUEST_HANGUP, 0, {}},
                                              {serial::COMM_MODEM_STATE, 12, {}},
                                              {serial::COMM_SEND_EMPTY, 0, {}}}));
}

// The fixture's component starts with no handlers, so the procedure has to test for one before
// calling it and still return 0.
TEST_F(NotifyWndProcTest, EventsWithoutHandlersAreSkipped) {
  for (std::uint32_t message = 1026; message <= 1029; ++message)
    EXPECT_EQ(comm.NotifyWndProc({message, 0, 4}), 0);
}

// Numbers the component does not handle: those beside its own, the number its end-of-open
// marker once had, the extremes, and a few drawn at random (a fixed seed, so a failure repeats).
std::vector<std::uint32_t> UnknownMessageNumbers() {
  std::vector<std::uint32_t> numbers = {0, 1, 1024, 1030, 1032, 0x8000, 0x7FFFFFFF, 0xFFFFFFFF};
  std::mt19937 random(11);
  while (numbers.size() < 16) {
    const std::uint32_t number = random();
    if (number < serial::COMM_DATA_RECEIVED || number > serial::COMM_MODEM_LINES)
      numbers.push_back(number);
  }
  return numbers;
}

// An unknown message, called in or posted to the window by anyone, raises nothing, and every
// notice after it is raised as it would have been without it: the hang-up above all.
TEST_F(NotifyWndProcTest, UnknownMessagesChangeNothingAndYieldZero) {
  const std::vector<Notice> raised = {{serial::COMM_REQUEST_HANGUP, 0, {}},
                                      {serial::COMM_RECEIVE_ERROR, 8, {}},
                                      {serial::COMM_MODEM_STATE, 12, {}},
                                      {serial::COMM_SEND_EMPTY, 0, {}}};
  for (const std::uint32_t number : UnknownMessageNumbers()) {
    for (const bool posted : {false, true}) {
      SCOPED_TRACE(testing::Message() << "message " << number << (posted ? ", posted" : ""));
      TComm fresh;
      EventLog log;
      log.Attach(fresh);
      if (posted) {
        ASSERT_TRUE(fresh.NotifyWindow().target().Post(number, 5, 1));
        EXPECT_EQ(fresh.NotifyWindow().DeliverPending(), 1u);
      } else {
        EXPECT_EQ(fresh.NotifyWndProc({number, 5, 1}), 0);
      }
      EXPECT_TRUE(log.notices.empty());
      for (const Notice& notice : raised)
        EXPECT_EQ(fresh.NotifyWndProc({notice.message, 0, notice.value}), 0);
      EXPECT_EQ(log.notices, raised);
    }
  }
}

// A state change sits between two data notices, so delivery that handled one kind ahead of the
// other would break the expected order. A data notice is logged with number 0 and its bytes.
TEST_F(NotifyWndProcTest, PostedNotificationsArriveInOrderThroughTheWindow) {
  EventLog log;
  log.Attach(comm);
  const platform::MessageWindow::Target target = comm.NotifyWindow().target();
  ASSERT_TRUE(target.Post(serial::COMM_DATA_RECEIVED, 2, DataBlock("hi")));
  ASSERT_TRUE(target.Post(serial::COMM_MODEM_STATE, 0, 4));
  ASSERT_TRUE(target.Post(serial::COMM_DATA_RECEIVED, 1, DataBlock("!")));
  ASSERT_TRUE(PumpUntil(comm, [&] { return log.notices.size() == 3; }));
  EXPECT_EQ(log.notices, (std::vector<Notice>{{serial::COMM_DATA_RECEIVED, 0, "hi"},
                                              {serial::COMM_MODEM_STATE, 4, {}},
                                              {serial::COMM_DATA_RECEIVED, 0, "!"}}));
}

// A flood's data notices are taken a run at a time (their blocks freed a group at a time): each
// byte still reaches the handler once and in order, and every block is freed (checked by
// AddressSanitizer's leak check), also around a handler that throws.
TEST_F(NotifyWndProcTest, ARunOfDataNoticesSurvivesAHandlerThatThrows) {
  constexpr int kBytes = 150;  // more than one group of blocks freed together
  std::string seen;
  comm.SetOnReceiveData([&](TComm&, const char* buffer, serial::Word n) {
    seen.append(buffer, n);
    // The byte is appended before the throw, so the hundredth counts as delivered and must not
    // come again. Later calls see sizes from 101 to 150, so the handler throws only once.
    if (seen.size() == 100) throw std::runtime_error("the handler failed");
  });
  std::string sent;
  const platform::MessageWindow::Target target = comm.NotifyWindow().target();
  for (int i = 0; i < kBytes; ++i) {
    sent.push_back(static_cast<char>('0' + i % 10));
    ASSERT_TRUE(target.Post(serial::COMM_DATA_RECEIVED, 1, DataBlock(sent.substr(i, 1))));
  }
  // The exception leaves DeliverPending after 100 of the 150 notices. The other 50 must survive
  // it, in order, for the second call to deliver.
  EXPECT_THROW(comm.NotifyWindow().DeliverPending(), std::runtime_error);
  EXPECT_EQ(seen, sent.substr(0, 100));
  comm.NotifyWindow().DeliverPending();
  EXPECT_EQ(seen, sent);
}

// A handler that destroys the component (and with it its window) in the middle of a run ends
// the run: nothing of the component is touched afterwards (AddressSanitizer would tell), the
// blocks taken are freed and the ones still waiting are dropped with the window.
TEST(NotifyWindowLifetime, AHandlerThatDestroysTheComponentEndsTheRun) {
  // Held by pointer so that the handler can destroy the component while one of its messages is
  // being delivered.
  auto comm = std::make_unique<TComm>();
  std::string seen;
  comm->SetOnReceiveData([&](TComm&, const char* buffer, serial::Word n) {
    seen.append(buffer, n);
    // Has to be the handler's last step: it destroys the component the handler was given to, and
    // the captures may go with it.
    if (seen.size() == 3) comm.reset();
  });
  const platform::MessageWindow::Target target = comm->NotifyWindow().target();
  for (const char byte : std::string("abcdef"))
    ASSERT_TRUE(
        target.Post(serial::COMM_DATA_RECEIVED, 1,
                    reinterpret_cast<std::intptr_t>(serial::MakeReceivedBlock(&byte, 1, 0))));
  // This reference dangles once delivery has destroyed the component, so only `comm`, `seen` and
  // `target` are looked at afterwards.
  platform::MessageWindow& window = comm->NotifyWindow();
  window.DeliverPending();
  EXPECT_EQ(comm, nullptr);
  EXPECT_EQ(seen, "abc");
  // A target may outlive its window: posting to it then reports false instead of reaching freed
  // memory. A refused post does not take over its lParam, but this one carries no block.
  EXPECT_FALSE(target.Post(serial::COMM_SEND_EMPTY, 0, 0));
}

TEST(NotifyWindowLifetime, UndeliveredDataIsFreedWithTheComponent) {
  // Posted and never delivered: the component's destruction releases the block (checked by
  // AddressSanitizer's leak check).
  platform::MessageWindow::Target target;
  {
    TComm comm;
    target = comm.NotifyWindow().target();
    char* block = serial::AllocateBlock(4);
    ASSERT_TRUE(target.Post(serial::COMM_DATA_RECEIVED, 3, reinterpret_cast<std::intptr_t>(block)));
  }
  EXPECT_FALSE(target.Post(serial::COMM_SEND_EMPTY, 0, 0));
}

}  // namespace
}  // namespace serial_test
