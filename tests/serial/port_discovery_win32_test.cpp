// Port discovery on Windows: the component reads the port names from a registry key, here a key
// of the test's own under HKLM\Software in place of HARDWARE\DEVICEMAP\SERIALCOMM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "serial/comm.h"
#include "tests/support/scratch_registry_key.h"

namespace serial_test {
namespace {

class RegistryPortsTest : public ::testing::Test {
 protected:
  void MakeKey() { ASSERT_TRUE(key_.Make()); }
  // ASSERT_TRUE returns only from this helper, so after a failed write the test body still runs
  // on.
  void AddPort(const std::string& device, const std::string& port) {
    ASSERT_TRUE(key_.AddString(device, port));
  }
  // Only the path is handed over, so a component can be built before the key exists.
  serial::TCommPlatform Platform() const {
    serial::TCommPlatform platform;
    platform.PortListSource = key_.path();
    return platform;
  }

  test_support::ScratchRegistryKey key_{"Discovery"};
};

TEST_F(RegistryPortsTest, NamesSortAsTextAndIndexesPastTheCountAreIgnored) {
  AddPort("\\Device\\Serial1", "COM2");
  AddPort("\\Device\\Serial0", "COM1");
  AddPort("\\Device\\Serial9", "COM10");
  serial::TComm comm(Platform());
  comm.SetCommPortIndex(0);  // nothing counted yet: ignored
  EXPECT_EQ(comm.CommPortName(), "");

  EXPECT_EQ(comm.CommPortCount(), 3u);
  EXPECT_EQ(comm.CommPortName(), "COM1");
  // Text order compares character by character: "COM10" comes before "COM2" because '1' sorts
  // below '2'.
  const std::vector<std::string> expected{"COM1", "COM10", "COM2"};
  for (serial::Cardinal i = 0; i < expected.size(); ++i) {
    comm.SetCommPortIndex(i);
    EXPECT_EQ(comm.CommPortName(), expected[i]);
  }
  // With three ports the last valid index is 2, so 3 is the first one refused and the loop's final
  // selection stays.
  comm.SetCommPortIndex(3);
  EXPECT_EQ(comm.CommPortIndex(), 2u);
  EXPECT_EQ(comm.CommPortName(), "COM2");
  EXPECT_EQ(comm.CommName(), "COM1") << "selecting must not change the port that opens";
}

TEST_F(RegistryPortsTest, DuplicatesIgnoringCaseAreCountedButListedOnce) {
  AddPort("\\Device\\Serial2", "COM3");
  // The device names must differ, since a second value of the same name would replace the first.
  AddPort("\\Device\\VirtualSerial", "com3");
  AddPort("\\Device\\Serial0", "COM1");
  serial::TComm comm(Platform());
  EXPECT_EQ(comm.CommPortCount(), 3u);
  // The list holds COM1 at 0 and one spelling of COM3 at 1; which spelling survives is left open.
  comm.SetCommPortIndex(1);
  EXPECT_TRUE(comm.CommPortName() == "COM3" || comm.CommPortName() == "com3");
}

TEST_F(RegistryPortsTest, AnEmptyOrMissingKeyGivesNothingAndIsReadAgain) {
  // One component serves all three counts, which shows that an empty result is not kept.
  serial::TComm comm(Platform());
  EXPECT_EQ(comm.CommPortCount(), 0u);  // no key
  MakeKey();
  EXPECT_EQ(comm.CommPortCount(), 0u);  // a key without values
  AddPort("\\Device\\Serial4", "COM5");
  EXPECT_EQ(comm.CommPortCount(), 1u);
  EXPECT_EQ(comm.CommPortName(), "COM5");
}

}  // namespace
}  // namespace serial_test
