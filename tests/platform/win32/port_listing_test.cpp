// Port listing from the registry: a key of our own under HKLM\Software stands in for
// HARDWARE\DEVICEMAP\SERIALCOMM, and the real key must list the port that Wine maps for the tests.
#include "platform/port_listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/windows_headers.h"
#include "tests/support/scratch_registry_key.h"
#include "tests/support/test_port.h"

namespace platform {
namespace {

class PortListingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(key_.Make()); }

  void AddValue(const std::string& name, const std::string& data) {
    ASSERT_TRUE(key_.AddString(name, data));
  }

  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  test_support::ScratchRegistryKey key_{"Ports"};
  const std::string& keyPath_ = key_.path();
};

TEST_F(PortListingTest, GivesTheDataOfEveryValueDuplicatesKept) {
  AddValue("\\Device\\Serial1", "COM2");
  AddValue("\\Device\\Serial0", "COM1");
  AddValue("\\Device\\Serial9", "COM10");
  AddValue("\\Device\\VirtualSerial", "COM1");
  const auto names = ListPortNames(keyPath_);
  ASSERT_TRUE(names.has_value());
  // In whatever order the registry enumerates: the caller sorts.
  EXPECT_EQ(Sorted(*names), (std::vector<std::string>{"COM1", "COM1", "COM10", "COM2"}));
}

TEST_F(PortListingTest, KeyWithoutValuesGivesAnEmptyList) {
  const auto names = ListPortNames(keyPath_);
  ASSERT_TRUE(names.has_value());
  EXPECT_TRUE(names->empty());
}

TEST_F(PortListingTest, LongestNameThatFitsIsListedWhole) {
  const std::string longest(255, 'P');  // with its terminating zero, 256 bytes
  AddValue("\\Device\\Serial0", longest);
  const auto names = ListPortNames(keyPath_);
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(*names, std::vector<std::string>{longest});
}

struct OversizeCase {
  const char* what;
  std::size_t nameLength;
  std::size_t dataLength;
};

void PrintTo(const OversizeCase& c, std::ostream* os) {
  *os << c.what;
}

class OversizeEntryTest : public PortListingTest,
                          public ::testing::WithParamInterface<OversizeCase> {};

// One entry that does not fit spoils the whole list: no list is better than a wrong one.
TEST_P(OversizeEntryTest, FailsTheWholeListing) {
  AddValue("\\Device\\Serial0", "COM1");
  AddValue(std::string(GetParam().nameLength, 'N'), std::string(GetParam().dataLength, 'D'));
  AddValue("\\Device\\Serial2", "COM3");
  EXPECT_EQ(ListPortNames(keyPath_), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Entries, OversizeEntryTest,
                         ::testing::Values(OversizeCase{"data", 10, 256},
                                           OversizeCase{"long data", 10, 300},
                                           OversizeCase{"name", 256, 4},
                                           OversizeCase{"long name", 300, 4}));

TEST(PortListingSourceTest, MissingKeyGivesNoList) {
  EXPECT_EQ(ListPortNames("Software\\SerialTerminalTests\\NoSuchKey"), std::nullopt);
}

TEST(PortListingSourceTest, MachineSourceListsTheMappedTestPort) {
  EXPECT_EQ(DefaultPortListSource(), "HARDWARE\\DEVICEMAP\\SERIALCOMM");
  const auto port = test_support::FindTestPort();
  if (!port) GTEST_SKIP() << "TERMINAL_TEST_COM_PORT names no mapped port";
  const auto names = ListPortNames(DefaultPortListSource());
  ASSERT_TRUE(names.has_value());
  // Wine lists its own COM1 too: the test port need not be the only one.
  EXPECT_NE(std::find(names->begin(), names->end(), port->portName), names->end());
}

}  // namespace
}  // namespace platform
