// The port watch over a fake /dev tree: links to pseudo-terminals made and removed there wake
// the watch's descriptor, and each change is taken once. What a port is: links to
// pseudo-terminals are told apart from other entries; a fake tree is never asked of udev. Which
// processes hold a port: a fake /proc tree, and this process holding a real pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/open_problem.h"
#include "platform/port_holder.h"
#include "platform/port_identity.h"
#include "platform/port_watch.h"
#include "tests/support/pty_pair.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ScratchTree : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "port-watch-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "dev");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  static void Write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << content;
  }

  fs::path root_;
};

// Waits for the descriptor to become readable; false when nothing came within the limit (a
// limit against hanging, no measure of speed).
bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 10000) == 1 && (entry.revents & POLLIN);
}

bool ReadableNow(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 0) == 1;
}

using PortWatchTest = ScratchTree;

TEST_F(PortWatchTest, LinkMadeAndRemovedWakeTheWatchOnceEach) {
  PortWatch watch(root_.string());
  ASSERT_TRUE(watch.Watching());
  ASSERT_GE(watch.Descriptor(), 0);
  // Whatever udev told before the test began is not the test's change.
  watch.TakeChanges();

  test_support::PtyPair device;
  fs::create_symlink(device.slavePath(), root_ / "dev/ttyV0");
  ASSERT_TRUE(Readable(watch.Descriptor()));
  EXPECT_TRUE(watch.TakeChanges());
  EXPECT_FALSE(ReadableNow(watch.Descriptor()));

  fs::remove(root_ / "dev/ttyV0");
  ASSERT_TRUE(Readable(watch.Descriptor()));
  EXPECT_TRUE(watch.TakeChanges());
  EXPECT_FALSE(watch.TakeChanges());  // taken once
}

TEST_F(PortWatchTest, RenameAndModeChangeCountAsChanges) {
  Write(root_ / "dev/ttyUSB0", "");
  PortWatch watch(root_.string());
  watch.TakeChanges();
  fs::permissions(root_ / "dev/ttyUSB0", fs::perms::owner_read);
  ASSERT_TRUE(Readable(watch.Descriptor()));
  EXPECT_TRUE(watch.TakeChanges());
  fs::rename(root_ / "dev/ttyUSB0", root_ / "dev/ttyUSB1");
  ASSERT_TRUE(Readable(watch.Descriptor()));
  EXPECT_TRUE(watch.TakeChanges());
}

TEST(PortWatchOnWindowsMessagesTest, NoMessageIsADeviceChangeHere) {
  EXPECT_FALSE(IsPortArrivalOrRemoval(nullptr));
}

using PortIdentityTest = ScratchTree;

TEST_F(PortIdentityTest, LinksToPseudoTerminalsAreVirtualPorts) {
  test_support::PtyPair device;
  fs::create_symlink(device.slavePath(), root_ / "dev/ttyV0");
  fs::create_symlink("pts/9", root_ / "dev/ttyV1");  // relative, counted from dev
  fs::create_symlink("ttyS0", root_ / "dev/ttyToSerial");
  Write(root_ / "dev/ttyS0", "");
  EXPECT_TRUE(DescribePort(root_.string(), "ttyV0").pseudoTerminal);
  EXPECT_TRUE(DescribePort(root_.string(), "ttyV1").pseudoTerminal);
  // A fake tree's real-looking ports are no devices of this machine: udev is not asked.
  EXPECT_EQ(DescribePort(root_.string(), "ttyToSerial"), PortIdentity{});
  EXPECT_EQ(DescribePort(root_.string(), "ttyS0"), PortIdentity{});
  EXPECT_EQ(DescribePort(root_.string(), "nothing"), PortIdentity{});
}

class PortHolderTest : public ScratchTree {
 protected:
  // A process as /proc shows it: its short name (none when empty) and links to what it holds.
  void AddProcess(const std::string& pid, const std::string& comm,
                  const std::vector<fs::path>& open) {
    const fs::path process = root_ / "proc" / pid;
    fs::create_directories(process / "fd");
    if (!comm.empty()) Write(process / "comm", comm + "\n");
    int fd = 3;
    for (const fs::path& target : open)
      fs::create_symlink(target, process / "fd" / std::to_string(fd++));
  }
};

TEST_F(PortHolderTest, ProcessesWithTheDeviceOpenAreNamedInPidOrder) {
  const fs::path device = root_ / "dev/ttyUSB0";
  const fs::path other = root_ / "dev/ttyUSB1";
  Write(device, "");
  Write(other, "");
  fs::create_symlink(device, root_ / "dev/by-id-link");
  AddProcess("1200", "minicom", {other, device});
  AddProcess("77", "logger", {root_ / "dev/by-id-link"});  // opened by another path
  AddProcess("300", "editor", {other});
  AddProcess("45", "", {device});                     // no short name to read
  AddProcess("self", "not-a-pid", {device});          // not a process's own entry
  AddProcess("500", "closed", {root_ / "dev/gone"});  // a link that leads nowhere
  const std::vector<PortHolder> holders =
      FindPortHolders(device.string(), (root_ / "proc").string());
  EXPECT_EQ(holders, (std::vector<PortHolder>{{45, ""}, {77, "logger"}, {1200, "minicom"}}));
}

TEST_F(PortHolderTest, NoDeviceOrNoProcessTreeIsNoHolder) {
  Write(root_ / "dev/ttyUSB0", "");
  AddProcess("10", "minicom", {root_ / "dev/ttyUSB0"});
  EXPECT_TRUE(FindPortHolders((root_ / "dev/missing").string(), (root_ / "proc").string()).empty());
  EXPECT_TRUE(FindPortHolders((root_ / "dev/ttyUSB0").string(), (root_ / "none").string()).empty());
}

TEST(MachinePortHolderTest, ThisProcessHoldingAPseudoTerminalIsFound) {
  test_support::PtyPair device;  // holds the slave open itself
  std::ifstream commFile("/proc/self/comm");
  std::string comm;
  std::getline(commFile, comm);
  const std::vector<PortHolder> holders = FindPortHolders(device.slavePath());
  EXPECT_NE(std::find(holders.begin(), holders.end(), PortHolder{getpid(), comm}), holders.end());
  device.ReleaseSlave();
  const std::vector<PortHolder> after = FindPortHolders(device.slavePath());
  EXPECT_EQ(std::find(after.begin(), after.end(), PortHolder{getpid(), comm}), after.end());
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

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceGoneTest,
    testing::Values(
        // Still listed: the list may not show the loss yet; the failure tells.
        GoneCase{"HungUpListed", Outcome::DeviceGone(), true, true},
        GoneCase{"IoErrorListed", Outcome::Of(Status::Failed, EIO), true, true},
        GoneCase{"NoSuchDeviceListed", Outcome::Of(Status::Failed, ENXIO), true, true},
        GoneCase{"AccessLostListed", Outcome::Of(Status::Failed, EACCES), true, false},
        GoneCase{"BusyListed", Outcome::Of(Status::Failed, EBUSY), true, false},
        GoneCase{"NoCodeListed", Outcome::Of(Status::Failed, 0), true, false},
        // No longer listed: gone, whatever the failure said.
        GoneCase{"HungUpUnlisted", Outcome::DeviceGone(), false, true},
        GoneCase{"IoErrorUnlisted", Outcome::Of(Status::Failed, EIO), false, true},
        GoneCase{"AccessLostUnlisted", Outcome::Of(Status::Failed, EACCES), false, true},
        GoneCase{"NoCodeUnlisted", Outcome::Of(Status::Failed, 0), false, true},
        // An abort is the layer's own, for a close: never a device that left.
        GoneCase{"AbortedListed", Outcome::Of(Status::Aborted, EIO), true, false},
        GoneCase{"AbortedUnlisted", Outcome::Of(Status::Aborted), false, false},
        GoneCase{"ClosedHandleUnlisted", Outcome::Of(Status::InvalidHandle), false, false}),
    [](const testing::TestParamInfo<GoneCase>& param) { return param.param.name; });

}  // namespace
}  // namespace platform
