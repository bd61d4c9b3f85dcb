// The network failures users know, in this system's codes: each one's outcome is read back as
// itself, carries a code of the system or of the layer with words of its own, and no two share
// their words; the system's own codes for a refused connection and a time-out are read as such.
#include "platform/network_failure.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace platform {
namespace {

constexpr NetworkFailure kFailures[] = {
    NetworkFailure::Refused,     NetworkFailure::NoSuchHost,     NetworkFailure::TimedOut,
    NetworkFailure::Unreachable, NetworkFailure::Reset,          NetworkFailure::ClosedByServer,
    NetworkFailure::BadAddress,  NetworkFailure::SettingRefused, NetworkFailure::NotCarried,
    NetworkFailure::NoAnswer,    NetworkFailure::NoPortControl,  NetworkFailure::NoLineControl,
};

TEST(NetworkFailures, EachIsReadBackAsItselfWithWordsOfItsOwn) {
  std::set<std::string> words;
  for (const NetworkFailure failure : kFailures) {
    const Outcome outcome = NetworkOutcome(failure);
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(outcome.systemCode, 0);
    EXPECT_EQ(NetworkFailureOf(outcome), failure) << outcome.Message();
    const std::string message = outcome.Message();
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(words.insert(message).second) << "told alike: " << message;
  }
}

TEST(NetworkFailures, WhatHasNoSuchPortAnswersAsADeviceWithoutModemLines) {
  EXPECT_EQ(NetworkOutcome(NetworkFailure::NoLineControl).status, Status::NotSupported);
  EXPECT_EQ(NetworkOutcome(NetworkFailure::NoPortControl).status, Status::NotSupported);
  EXPECT_EQ(NetworkOutcome(NetworkFailure::NoAnswer).status, Status::Failed);
}

TEST(NetworkFailures, OtherOutcomesAreNone) {
  EXPECT_EQ(NetworkFailureOf(Outcome::Success()), NetworkFailure::None);
  EXPECT_EQ(NetworkFailureOf(Outcome::DeviceGone()), NetworkFailure::None);
  EXPECT_EQ(NetworkFailureOf(Outcome::OutOfMemory()), NetworkFailure::None);
  EXPECT_TRUE(NetworkOutcome(NetworkFailure::None).ok());
}

}  // namespace
}  // namespace platform
