// The port watch on Windows: a key of the test's own stands in for the listing's key, and a
// port value added and removed there is seen as a change, once. The window's device-change
// messages about ports are told from other messages. Who holds a port and what is removed
// from a pulled device, in this system's terms.
#include "platform/port_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/open_problem.h"
#include "platform/port_holder.h"
#include "platform/port_identity.h"
#include "platform/win32/windows_headers.h"
// dbt.h needs the system's headers first.
// clang-format off
#include <dbt.h>
// clang-format on
#include "tests/support/scratch_registry_key.h"

namespace platform {
namespace {

// Waits for a change to be taken; false when none came within the limit (a guard against
// hanging, no measure of speed).
bool ChangeSeen(PortWatch& watch) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (watch.TakeChanges()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(PortWatchTest, PortValueAddedAndRemovedAreChangesTakenOnce) {
  test_support::ScratchRegistryKey key("PortWatch");
  ASSERT_TRUE(key.Make());
  PortWatch watch(key.path());
  ASSERT_TRUE(watch.Watching());
  EXPECT_EQ(watch.Descriptor(), -1);
  EXPECT_FALSE(watch.TakeChanges());

  ASSERT_TRUE(key.AddString("\\Device\\Serial7", "COM7"));
  ASSERT_TRUE(ChangeSeen(watch));
  EXPECT_FALSE(watch.TakeChanges());

  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.path().c_str(), 0, KEY_SET_VALUE, &opened),
            ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(opened, "\\Device\\Serial7"), ERROR_SUCCESS);
  RegCloseKey(opened);
  EXPECT_TRUE(ChangeSeen(watch));
}

TEST(PortWatchTest, AKeyThatIsNotThereIsNotWatched) {
  test_support::ScratchRegistryKey key("PortWatchMissing");  // never made
  PortWatch watch(key.path());
  EXPECT_FALSE(watch.Watching());
  EXPECT_FALSE(watch.TakeChanges());
}

TEST(PortWatchTest, OnlyPortArrivalsAndRemovalsAreDeviceChangesOfPorts) {
  DEV_BROADCAST_HDR port{};
  port.dbch_size = sizeof port;
  port.dbch_devicetype = DBT_DEVTYP_PORT;
  DEV_BROADCAST_HDR volume = port;
  volume.dbch_devicetype = DBT_DEVTYP_VOLUME;
  struct Case {
    UINT message;
    WPARAM event;
    const DEV_BROADCAST_HDR* header;
    bool isPortChange;
  };
  const Case cases[] = {
      {WM_DEVICECHANGE, DBT_DEVICEARRIVAL, &port, true},
      {WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, &port, true},
      {WM_DEVICECHANGE, DBT_DEVICEARRIVAL, &volume, false},
      {WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, &port, false},
      {WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, nullptr, false},
      {WM_SYSCOMMAND, DBT_DEVICEARRIVAL, &port, false},
  };
  for (const Case& c : cases) {
    MSG message{};
    message.message = c.message;
    message.wParam = c.event;
    message.lParam = reinterpret_cast<LPARAM>(c.header);
    EXPECT_EQ(IsPortArrivalOrRemoval(&message), c.isPortChange) << c.message << " " << c.event;
  }
  EXPECT_FALSE(IsPortArrivalOrRemoval(nullptr));
}

TEST(PortIdentityTest, APortNoDeviceHasIsUnknown) {
  EXPECT_EQ(DescribePort("", "COM250"), PortIdentity{});
}

TEST(PortHolderTest, NoHolderIsKnown) {
  EXPECT_TRUE(FindPortHolders("COM1").empty());
}

// Whether a lost port's device went away (and may come back), by the failure and by whether the
// port list still names the port.
struct GoneCase {
  std::string name;
  Outcome failure;
  bool listed;
  bool gone;
};

class DeviceGoneTest : public testing::TestWithParam<GoneCase> {};

TEST_P(DeviceGoneTest, ByTheFailureAndThePortList) {
  EXPECT_EQ(IsDeviceGone(GetParam().failure, GetParam().listed), GetParam().gone);
}

Outcome Failed(DWORD code) {
  return Outcome::Of(Status::Failed, int(code));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceGoneTest,
    testing::Values(
        // Still listed: the list may not show the loss yet; the failure tells.
        GoneCase{"RemovedListed", Outcome::DeviceGone(), true, true},
        GoneCase{"NotConnectedListed", Failed(ERROR_DEVICE_NOT_CONNECTED), true, true},
        GoneCase{"BadCommandListed", Failed(ERROR_BAD_COMMAND), true, true},
        // A Bluetooth port that is still listed reports it: no device that left.
        GoneCase{"GeneralFailureListed", Failed(ERROR_GEN_FAILURE), true, false},
        GoneCase{"AccessDeniedListed", Failed(ERROR_ACCESS_DENIED), true, false},
        GoneCase{"OperationAbortedListed", Outcome::Of(Status::Aborted, ERROR_OPERATION_ABORTED),
                 true, false},
        GoneCase{"InvalidParameterListed", Failed(ERROR_INVALID_PARAMETER), true, false},
        // No longer listed: gone, whatever the failure said; USB-serial drivers answer an
        // unplug with these too.
        GoneCase{"RemovedUnlisted", Outcome::DeviceGone(), false, true},
        GoneCase{"AccessDeniedUnlisted", Failed(ERROR_ACCESS_DENIED), false, true},
        GoneCase{"OperationAbortedUnlisted", Outcome::Of(Status::Aborted, ERROR_OPERATION_ABORTED),
                 false, true},
        GoneCase{"GeneralFailureUnlisted", Failed(ERROR_GEN_FAILURE), false, true},
        GoneCase{"ClosedHandleUnlisted", Outcome::Of(Status::InvalidHandle, ERROR_INVALID_HANDLE),
                 false, false}),
    [](const testing::TestParamInfo<GoneCase>& param) { return param.param.name; });

}  // namespace
}  // namespace platform
