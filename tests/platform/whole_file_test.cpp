// The whole-file writer over what can stand at a path besides a plain file of one's
// own: a file with other names linked to it, a file of another owner, a FIFO with and
// without a reader.
#include "whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "temp_dir.h"

namespace {

using plat::backend::WholeFile;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string write_whole(const std::string& path, const std::string& text) {
  WholeFile file(path);
  if (!file.open_error().empty()) return file.open_error();
  file.write(text.data(), text.size());
  return file.commit();
}

// The old file takes the new bytes: every name of it shows them, and it stays the
// same file (its inode), with its permissions.
TEST(WholeFile, AFileWithOtherLinksKeepsThemAll) {
  support::TempDir dir;
  const std::string a = dir.file("a.png"), b = dir.file("b.png");
  put(a, "old");
  ASSERT_EQ(::chmod(a.c_str(), 0640), 0);
  ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat(a.c_str(), &before), 0);
  EXPECT_EQ(write_whole(a, "the new picture"), "");
  EXPECT_EQ(contents(a), "the new picture");
  EXPECT_EQ(contents(b), "the new picture");
  struct stat after {};
  ASSERT_EQ(::stat(b.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// A file of another owner keeps its owner and group (the new file is given them, or,
// where it cannot be, the old file takes the new bytes). Making such a file needs root.
TEST(WholeFile, AFileOfAnotherOwnerKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a file of another owner needs root";
  support::TempDir dir;
  const std::string path = dir.file("theirs.png");
  put(path, "old");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  EXPECT_EQ(write_whole(path, "new"), "");
  EXPECT_EQ(contents(path), "new");
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, 65534u);
  EXPECT_EQ(after.st_gid, 65534u);
}

// A FIFO with no reader would make opening it wait for ever: it is refused at once, and
// stays a FIFO. With a reader, the bytes go to the reader.
TEST(WholeFile, AFifoIsWrittenToItsReaderOrRefusedAtOnce) {
  support::TempDir dir;
  const std::string fifo = dir.file("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  {
    WholeFile file(fifo);
    EXPECT_NE(file.open_error(), "");
    EXPECT_EQ(file.commit(), file.open_error());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  struct stat s {};
  ASSERT_EQ(::stat(fifo.c_str(), &s), 0);
  EXPECT_TRUE(S_ISFIFO(s.st_mode));

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(write_whole(fifo, "bytes"), "");
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_EQ(std::string(got), "bytes");
  ::close(reader);
  ASSERT_EQ(::stat(fifo.c_str(), &s), 0);
  EXPECT_TRUE(S_ISFIFO(s.st_mode));
}

}  // namespace
