// What a name leads to: the same file under the same name while it stands there (written to
// meanwhile), and no longer once it is deleted, its folder removed, or another file moved into
// its place. The names are those of a scratch folder of the test's own.
#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/this_system.h"

namespace {

namespace fs = std::filesystem;

class FileIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("file-identity-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(folder_);
    fs::create_directory(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Made(const std::string& name) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << name;
    return path.string();
  }
  static platform::FileIdentity Identity(const std::string& path) {
    platform::FileIdentity identity;
    const platform::Outcome answer = platform::IdentifyFile(path, identity);
    EXPECT_TRUE(answer.ok()) << path << ": " << answer.Message();
    return identity;
  }

  fs::path folder_;
};

TEST_F(FileIdentityTest, ANameLeadsToTheSameFileWhileItStandsThere) {
  const std::string capture = Made("capture.bin");
  const platform::FileIdentity first = Identity(capture);
  {
    std::ofstream writing(capture, std::ios::binary | std::ios::app);
    writing << "more bytes";
    writing.flush();
    EXPECT_EQ(Identity(capture), first);  // open and written to: still the same
  }
  EXPECT_EQ(Identity(capture), first);
  EXPECT_NE(Identity(Made("other.bin")), first);
}

TEST_F(FileIdentityTest, AFileTakenFromUnderItsNameIsToldApart) {
  // Deleted: the name leads nowhere, with the system's code for a missing file.
  const std::string deleted = Made("deleted.bin");
  Identity(deleted);
  fs::remove(deleted);
  platform::FileIdentity identity;
  platform::Outcome answer = platform::IdentifyFile(deleted, identity);
  EXPECT_FALSE(answer.ok());
  EXPECT_EQ(answer.systemCode, 2);  // ENOENT; ERROR_FILE_NOT_FOUND
  EXPECT_FALSE(answer.Message().empty());

  // Another file moved into its place: the name leads to a file, not to the same one. Both
  // stand at once before the move, so the system cannot give the new one the old one's number.
  const std::string replaced = Made("replaced.bin");
  const platform::FileIdentity before = Identity(replaced);
  fs::rename(Made("newcomer.bin"), replaced);
  EXPECT_NE(Identity(replaced), before);

  // Its folder removed: the name leads nowhere (ERROR_PATH_NOT_FOUND on Windows).
  fs::create_directory(folder_ / "sub");
  const std::string inFolder = Made("sub/x.bin");
  Identity(inFolder);
  fs::remove_all(folder_ / "sub");
  answer = platform::IdentifyFile(inFolder, identity);
  EXPECT_FALSE(answer.ok());
  EXPECT_EQ(answer.systemCode, test_support::RunningOnWindows() ? 3 : 2);
}

}  // namespace
