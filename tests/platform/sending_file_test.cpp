// A file opened to be sent: readable by others meanwhile, writable by nobody on Windows (Linux
// has no such share mode), and released when the object goes. A missing file is told with the
// system's code (2 on both systems: ENOENT, ERROR_FILE_NOT_FOUND).
#include "platform/sending_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/this_system.h"

namespace {

class SendingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() /
             ("sending-file-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt"))
                .string();
    std::ofstream(path_, std::ios::binary) << "as it was\n";
  }
  void TearDown() override { std::filesystem::remove(path_); }

  static bool CanAppend(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return false;
    std::fclose(file);
    return true;
  }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string path_;
};

TEST_F(SendingFileTest, OthersMayReadButOnWindowsNotWriteWhileItIsSent) {
  {
    platform::SendingFile file = platform::SendingFile::Open(path_);
    ASSERT_TRUE(file.IsOpen()) << file.Failure().Message();
    EXPECT_GE(file.Descriptor(), 0);
    EXPECT_EQ(ReadAll(path_), "as it was\n");
    EXPECT_EQ(CanAppend(path_), !test_support::RunningOnWindows());
    // Moved, it still holds the file, and only the new owner closes it.
    platform::SendingFile moved = std::move(file);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(CanAppend(path_), !test_support::RunningOnWindows());
  }
  EXPECT_TRUE(CanAppend(path_));  // closed with the object
}

TEST_F(SendingFileTest, ReleasedDescriptorIsTheCallersAndAMissingFileIsTold) {
  platform::SendingFile file = platform::SendingFile::Open(path_);
  ASSERT_TRUE(file.IsOpen());
  const int descriptor = file.Release();
  EXPECT_GE(descriptor, 0);
  EXPECT_FALSE(file.IsOpen());
  // Not closed by the object any more: the caller's stream reads it and closes it.
#ifdef _WIN32
  std::FILE* stream = _fdopen(descriptor, "rb");
#else
  std::FILE* stream = fdopen(descriptor, "rb");
#endif
  ASSERT_NE(stream, nullptr);
  char text[32] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, stream), 10u);
  EXPECT_STREQ(text, "as it was\n");
  std::fclose(stream);

  const platform::SendingFile missing = platform::SendingFile::Open(path_ + ".gone");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Failure().status, platform::Status::Failed);
  EXPECT_EQ(missing.Failure().systemCode, 2);
  EXPECT_FALSE(missing.Failure().Message().empty());
}

}  // namespace
