#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::PutFile;
using test::SameBytes;
using test::ScratchDirectory;

struct ReadCase {
  const char* label;
  std::optional<Bytes> content;  // nullopt: no file at all
  Bytes expected;
};

Bytes Pattern(std::size_t size) {
  Bytes bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

TEST(ReadFileBytes, ReturnsTheWholeFileOrNothing) {
  const Bytes withZeros("<a>\0b\0</a>\r\n", 12);
  const ReadCase cases[] = {
      {"text with zero bytes", withZeros, withZeros},
      {"every byte value, over several read buffers", Pattern(3 * 65536 + 17),
       Pattern(3 * 65536 + 17)},
      {"one byte", Bytes("x"), Bytes("x")},
      {"empty file", Bytes(), Bytes()},
      {"missing file", std::nullopt, Bytes()},
  };
  Win32HostServices host;
  for (const ReadCase& c : cases) {
    const ScratchDirectory directory;
    const std::string path = directory.File("local.xml");
    if (c.content) PutFile(path, *c.content);
    EXPECT_TRUE(SameBytes(host.ReadFileBytes(path), c.expected)) << c.label;
  }
}

TEST(ReadFileBytes, GivesNothingForPathsThatNameNoReadableFile) {
  const ScratchDirectory directory;
  PutFile(directory.File("present.xml"), "content");
  const std::string doubleBytePath = directory.File("\xD6\xD0\xCE\xC4.xml");  // 中文.xml
  PutFile(doubleBytePath, "double-byte name");
  struct PathCase {
    const char* label;
    std::string path;
    Bytes expected;
  } const cases[] = {
      {"empty path", "", Bytes()},
      {"a directory", directory.Path(), Bytes()},
      {"inside a missing directory", directory.File("missing\\present.xml"), Bytes()},
      {"double-byte file name", doubleBytePath, "double-byte name"},
  };
  Win32HostServices host;
  for (const PathCase& c : cases) {
    EXPECT_TRUE(SameBytes(host.ReadFileBytes(c.path), c.expected)) << c.label;
  }
}

TEST(ReadFileBytes, GivesNothingWhileAnotherHandleMayWrite) {
  const ScratchDirectory directory;
  const std::string path = directory.File("local.xml");
  PutFile(path, "content");
  const HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Win32HostServices().ReadFileBytes(path), Bytes());
  CloseHandle(writer);
  EXPECT_EQ(Win32HostServices().ReadFileBytes(path), "content");
}

// The file is sparse, so it costs no disk space. Its length is 1 TiB plus
// five bytes: a reader that drops the high part of the length would return
// the five bytes at its start.
TEST(ReadFileBytes, GivesNothingForAFileTooLargeToHold) {
  const ScratchDirectory directory;
  const std::string path = directory.File("huge.bin");
  PutFile(path, "start");
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER length;
  length.QuadPart = (1LL << 40) + 5;
  const bool grown = SetFilePointerEx(file, length, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  ASSERT_TRUE(grown) << "the file system cannot hold a sparse file of 1 TiB";

  EXPECT_EQ(Win32HostServices().ReadFileBytes(path), Bytes());
}

}  // namespace
}  // namespace wexlor
