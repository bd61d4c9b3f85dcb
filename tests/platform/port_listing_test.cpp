// The port list, read from fake /sys and /dev trees built for each test.
#include "platform/port_listing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pty_pair.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PortListingTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "port-listing-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path Tty(const std::string& name) const { return root_ / "sys/class/tty" / name; }
  fs::path Dev(const std::string& name) const { return root_ / "dev" / name; }

  static void Touch(const fs::path& path, const std::string& content = "") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << content;
  }
  // A tty as the kernel shows it: an entry in /sys/class/tty, a driver behind it when
  // withDevice, a `type` file when given, and a node in /dev when inDev.
  void AddTty(const std::string& name, bool withDevice, bool inDev, const char* type = nullptr) {
    fs::create_directories(Tty(name));
    if (withDevice) fs::create_directories(Tty(name) / "device");
    if (type) Touch(Tty(name) / "type", type);
    if (inDev) Touch(Dev(name));
  }
  void AddLink(const std::string& name, const fs::path& target) {
    fs::create_directories(Dev(""));
    fs::create_symlink(target, Dev(name));
  }

  std::vector<std::string> Sorted() {
    const std::optional<std::vector<std::string>> names = ListPortNames(root_.string());
    EXPECT_TRUE(names.has_value());
    std::vector<std::string> sorted = names.value_or(std::vector<std::string>{});
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

  fs::path root_;
};

TEST_F(PortListingTest, ListsDevicesWithADriverThatExistInDev) {
  AddTty("ttyS0", true, true, "4\n");  // an 8250 port with its UART found
  AddTty("ttyUSB0", true, true);       // a USB adapter: no type file
  AddTty("ttyACM0", true, true);
  AddTty("ttyS1", true, true, "0\n");  // an 8250 ghost: no UART there
  AddTty("tty1", false, true);         // a virtual console: no driver behind it
  AddTty("console", false, true);
  AddTty("ttyUSB1", true, false);  // gone from /dev already
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"ttyACM0", "ttyS0", "ttyUSB0"}));
}

TEST_F(PortListingTest, ListsLinksToPseudoTerminals) {
  AddTty("ttyS0", true, true, "4");
  test_support::PtyPair pty;  // a real one: /dev/pts/N
  AddLink("ttyV0", pty.slavePath());
  Touch(Dev("pts/7"));
  AddLink("ttyV1", "pts/7");  // relative: counts from /dev
  AddLink("ttyV2", root_ / "dev/pts/7");
  AddLink("ttyDangling", "pts/99");
  AddLink("ttyToSerial", "ttyS0");  // a link, but not to a pseudo-terminal
  AddLink("ptmx", "pts/ptmx");      // the multiplexer is no port
  Touch(Dev("pts/ptmx"));
  Touch(Dev("notALink"));
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"ttyS0", "ttyV0", "ttyV1", "ttyV2"}));
}

TEST_F(PortListingTest, MissingTreeIsNoList) {
  EXPECT_EQ(ListPortNames((root_ / "nothing-here").string()), std::nullopt);
  Touch(root_ / "sys/class/tty");  // a file where the folder should be
  EXPECT_EQ(ListPortNames(root_.string()), std::nullopt);
}

TEST_F(PortListingTest, EmptyTreeIsAnEmptyList) {
  fs::create_directories(Tty(""));
  const std::optional<std::vector<std::string>> names = ListPortNames(root_.string());
  ASSERT_TRUE(names.has_value());
  EXPECT_TRUE(names->empty());
}

TEST(MachinePortListingTest, EveryListedPortExistsInDev) {
  ASSERT_EQ(DefaultPortListSource(), "/");
  const std::optional<std::vector<std::string>> names = ListPortNames(DefaultPortListSource());
  ASSERT_TRUE(names.has_value());
  for (const std::string& name : *names) {
    EXPECT_TRUE(fs::exists("/dev/" + name)) << name;
    EXPECT_FALSE(name.starts_with("/")) << name;
  }
}

}  // namespace
}  // namespace platform
