// Win32 error codes in the layer's vocabulary, and the system's words for them.
#include "platform/outcome.h"

#include <gtest/gtest.h>

#include "platform/win32/system_outcome.h"

namespace platform {
namespace {

// Checks how a Win32 error code becomes an Outcome and how an Outcome becomes text. Each case
// pairs a code with the Status expected of it, and the parameterized test runs once per pair, also
// requiring the code itself to survive in systemCode. The remaining tests cover the thread's last
// error, where a zero code means something else, and the wording of messages.
struct CodeCase {
  DWORD code;
  Status status;
};

class SystemCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SystemCodeTest, MapsToItsStatusAndKeepsTheCode) {
  const Outcome outcome = win32::OutcomeOfSystemCode(GetParam().code);
  EXPECT_EQ(outcome.status, GetParam().status);
  EXPECT_EQ(outcome.systemCode, static_cast<int>(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(Codes, SystemCodeTest,
                         ::testing::Values(CodeCase{ERROR_SUCCESS, Status::Ok},
                                           CodeCase{ERROR_IO_PENDING, Status::Pending},
                                           CodeCase{ERROR_IO_INCOMPLETE, Status::Incomplete},
                                           CodeCase{ERROR_OPERATION_ABORTED, Status::Aborted},
                                           CodeCase{ERROR_INVALID_HANDLE, Status::InvalidHandle},
                                           CodeCase{676 /* ERROR_HANDLES_CLOSED */,
                                                    Status::InvalidHandle},
                                           CodeCase{ERROR_NOT_SUPPORTED, Status::NotSupported},
                                           CodeCase{ERROR_ACCESS_DENIED, Status::Failed},
                                           CodeCase{ERROR_FILE_NOT_FOUND, Status::Failed},
                                           CodeCase{ERROR_GEN_FAILURE, Status::Failed}));

TEST(LastErrorTest, FailedCallThatLeftNoCodeIsStillAFailure) {
  // The last error is set by hand in place of a real failed call. Zero must give Failed here,
  // although OutcomeOfSystemCode turns the same code into Ok.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(win32::LastErrorOutcome().status, Status::Failed);
  SetLastError(ERROR_IO_PENDING);
  EXPECT_EQ(win32::LastErrorOutcome().status, Status::Pending);
}

TEST(OutcomeMessageTest, SystemCodeGivesTheSystemsTextOnOneLine) {
  const std::string text = Outcome::Of(Status::Failed, ERROR_FILE_NOT_FOUND).Message();
  EXPECT_EQ(text, SystemErrorText(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  // Windows usually ends its message texts with a period and a line break, so both must have been
  // trimmed.
  EXPECT_NE(text.back(), '.');
  EXPECT_NE(text.back(), ' ');
}

TEST(OutcomeMessageTest, UnknownCodeStillSaysWhichCode) {
  // A number the system has no text for falls back to the number itself.
  EXPECT_EQ(SystemErrorText(717020912), "System error 717020912");
}

}  // namespace
}  // namespace platform
