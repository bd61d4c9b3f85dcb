// Port discovery against a fake /sys and /dev tree: sorting as text, duplicates, no devices,
// and the rules of the index.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "serial/comm.h"

namespace serial_test {
namespace {

namespace fs = std::filesystem;

// A temporary root with sys/class/tty and dev below it, removed at the end.
class FakeTree {
 public:
  FakeTree() {
    std::string pattern = (fs::temp_directory_path() / "ports-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directories(root_ / "sys" / "class" / "tty");
    fs::create_directories(root_ / "dev" / "pts");
  }
  ~FakeTree() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // A tty with a driver behind it and its node in /dev.
  void AddPort(const std::string& name) {
    fs::create_directories(root_ / "sys" / "class" / "tty" / name / "device");
    std::ofstream(root_ / "dev" / name).put('\n');
  }
  // An 8250 port whose UART was never found.
  void AddGhostUart(const std::string& name) {
    AddPort(name);
    std::ofstream(root_ / "sys" / "class" / "tty" / name / "type") << "0\n";
  }
  // A tty without a device behind it (a virtual console).
  void AddConsole(const std::string& name) {
    fs::create_directories(root_ / "sys" / "class" / "tty" / name);
    std::ofstream(root_ / "dev" / name).put('\n');
  }
  // A link in /dev to a pseudo-terminal, as socat makes them.
  void AddVirtualPort(const std::string& name, int pts) {
    std::ofstream(root_ / "dev" / "pts" / std::to_string(pts)).put('\n');
    fs::create_symlink(fs::path("pts") / std::to_string(pts), root_ / "dev" / name);
  }

  std::string source() const { return root_.string(); }

 private:
  fs::path root_;
};

serial::TCommPlatform PlatformFor(const std::string& source) {
  serial::TCommPlatform platform;
  platform.PortListSource = source;
  return platform;
}

TEST(PortDiscovery, NamesSortAsTextIgnoringCase) {
  FakeTree tree;
  for (const char* name : {"ttyS2", "ttyUSB0", "ttyS10", "ttyS0", "ttyACM1"})
    tree.AddPort(name);
  tree.AddVirtualPort("vcom0", 3);
  serial::TComm comm(PlatformFor(tree.source()));
  EXPECT_EQ(comm.CommPortCount(), 6u);
  EXPECT_EQ(comm.CommPortName(), "ttyACM1");
  const std::vector<std::string> expected{"ttyACM1", "ttyS0",   "ttyS10",
                                          "ttyS2",   "ttyUSB0", "vcom0"};
  for (serial::Cardinal i = 0; i < expected.size(); ++i) {
    comm.SetCommPortIndex(i);
    EXPECT_EQ(comm.CommPortIndex(), i);
    EXPECT_EQ(comm.CommPortName(), expected[i]);
  }
}

TEST(PortDiscovery, OnlyPortsWithADriverAndANodeCount) {
  FakeTree tree;
  tree.AddPort("ttyUSB0");
  tree.AddGhostUart("ttyS3");
  tree.AddConsole("tty1");
  serial::TComm comm(PlatformFor(tree.source()));
  EXPECT_EQ(comm.CommPortCount(), 1u);
  EXPECT_EQ(comm.CommPortName(), "ttyUSB0");
}

TEST(PortDiscovery, DuplicatesIgnoringCaseAreCountedButListedOnce) {
  FakeTree tree;
  tree.AddPort("ttyS1");
  tree.AddPort("TTYS1");
  tree.AddPort("ttyS0");
  serial::TComm comm(PlatformFor(tree.source()));
  EXPECT_EQ(comm.CommPortCount(), 3u);  // names found
  const std::string first = comm.CommPortName();
  EXPECT_EQ(first, "ttyS0");
  comm.SetCommPortIndex(1);
  EXPECT_TRUE(comm.CommPortName() == "ttyS1" || comm.CommPortName() == "TTYS1");
  // Index 2 passes the count but names no entry: the selection stays as it was.
  comm.SetCommPortIndex(2);
  EXPECT_EQ(comm.CommPortIndex(), 1u);
  EXPECT_TRUE(comm.CommPortName() == "ttyS1" || comm.CommPortName() == "TTYS1");
}

TEST(PortDiscovery, IndexesAtOrPastTheCountAreIgnored) {
  FakeTree tree;
  for (const char* name : {"ttyS2", "ttyS1", "ttyS10"})
    tree.AddPort(name);
  serial::TComm comm(PlatformFor(tree.source()));
  comm.SetCommPortIndex(0);  // before the first count: PortCount is 0, ignored
  EXPECT_EQ(comm.CommPortName(), "");
  ASSERT_EQ(comm.CommPortCount(), 3u);
  comm.SetCommPortIndex(2);
  EXPECT_EQ(comm.CommPortName(), "ttyS2");
  for (serial::Cardinal index : {3u, 4u, 0xFFFFFFFFu}) {
    comm.SetCommPortIndex(index);
    EXPECT_EQ(comm.CommPortIndex(), 2u);
    EXPECT_EQ(comm.CommPortName(), "ttyS2");
  }
}

TEST(PortDiscovery, SelectingDoesNotChangeCommName) {
  FakeTree tree;
  tree.AddPort("ttyUSB0");
  serial::TComm comm(PlatformFor(tree.source()));
  comm.CommPortCount();
  comm.SetCommPortIndex(0);
  EXPECT_EQ(comm.CommPortName(), "ttyUSB0");
  EXPECT_EQ(comm.CommName(), "COM1");
}

TEST(PortDiscovery, NothingFoundIsReadAgainNextTime) {
  FakeTree tree;
  serial::TComm comm(PlatformFor(tree.source()));
  EXPECT_EQ(comm.CommPortCount(), 0u);
  EXPECT_EQ(comm.CommPortName(), "");
  tree.AddPort("ttyUSB1");
  EXPECT_EQ(comm.CommPortCount(), 1u);
  EXPECT_EQ(comm.CommPortName(), "ttyUSB1");
  // Once found, the list stays: later ports are not seen.
  tree.AddPort("ttyUSB0");
  EXPECT_EQ(comm.CommPortCount(), 1u);
  EXPECT_EQ(comm.CommPortName(), "ttyUSB1");
}

TEST(PortDiscovery, AnUnreadableSourceGivesNoPorts) {
  serial::TComm comm(PlatformFor("/nonexistent/ports/root"));
  EXPECT_EQ(comm.CommPortCount(), 0u);
  comm.SetCommPortIndex(0);
  EXPECT_EQ(comm.CommPortName(), "");
}

}  // namespace
}  // namespace serial_test
