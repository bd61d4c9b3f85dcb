// Port discovery on Windows: the component reads the port names from a registry key, here a key
// of the test's own under HKLM\Software in place of HARDWARE\DEVICEMAP\SERIALCOMM.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/windows_headers.h"
#include "serial/comm.h"

namespace serial_test {
namespace {

class RegistryPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = "Software\\SerialTerminalTests\\Discovery" + std::to_string(GetCurrentProcessId());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str());
  }
  void TearDown() override {
    if (key_ != nullptr) RegCloseKey(key_);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, path_.c_str());
  }

  void MakeKey() {
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void AddPort(const std::string& device, const std::string& port) {
    if (key_ == nullptr) MakeKey();
    ASSERT_EQ(
        RegSetValueExA(key_, device.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>(port.size() + 1)),
        ERROR_SUCCESS);
  }
  serial::TCommPlatform Platform() const {
    serial::TCommPlatform platform;
    platform.PortListSource = path_;
    return platform;
  }

  std::string path_;
  HKEY key_ = nullptr;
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
  const std::vector<std::string> expected{"COM1", "COM10", "COM2"};
  for (serial::Cardinal i = 0; i < expected.size(); ++i) {
    comm.SetCommPortIndex(i);
    EXPECT_EQ(comm.CommPortName(), expected[i]);
  }
  comm.SetCommPortIndex(3);
  EXPECT_EQ(comm.CommPortIndex(), 2u);
  EXPECT_EQ(comm.CommPortName(), "COM2");
  EXPECT_EQ(comm.CommName(), "COM1") << "selecting must not change the port that opens";
}

TEST_F(RegistryPortsTest, DuplicatesIgnoringCaseAreCountedButListedOnce) {
  AddPort("\\Device\\Serial2", "COM3");
  AddPort("\\Device\\VirtualSerial", "com3");
  AddPort("\\Device\\Serial0", "COM1");
  serial::TComm comm(Platform());
  EXPECT_EQ(comm.CommPortCount(), 3u);
  comm.SetCommPortIndex(1);
  EXPECT_TRUE(comm.CommPortName() == "COM3" || comm.CommPortName() == "com3");
}

TEST_F(RegistryPortsTest, AnEmptyOrMissingKeyGivesNothingAndIsReadAgain) {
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
