/*
 * Tests for ReadFileBytes of Win32HostServices, each building its files in a fresh scratch
 * directory and checking the bytes returned. The expected result is the file's content exactly or,
 * for every path that cannot be read, empty bytes. The cases cover the content itself, paths that
 * name nothing readable or hold non-ASCII UTF-8, a file another handle holds open for writing, and
 * a file whose length does not fit in memory.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/wide_text.h"
#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::PutFile;
using test::SameBytes;
using test::ScratchDirectory;

// One file shape to read back. Reading a missing file is expected to give the same empty bytes as
// an empty file.
struct ReadCase {
  const char* label;
  std::optional<Bytes> content;  // nullopt: no file at all
  Bytes expected;
};

// Byte i is i * 7 mod 256. Since 7 and 256 share no factor, each run of 256 bytes holds every
// value once; for example, i = 37 gives 259 mod 256 = 3.
Bytes Pattern(std::size_t size) {
  Bytes bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

TEST(ReadFileBytes, ReturnsTheWholeFileOrNothing) {
  // The length is given because the literal holds zero bytes; built from the pointer alone it
  // would stop at the first one and hold only "<a>".
  const Bytes withZeros("<a>\0b\0</a>\r\n", 12);
  // The pattern's size, 3 * 65536 + 17, is no multiple of 65536, so a read that drops a final
  // partial chunk loses the last 17 bytes.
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
    // A new directory for each case keeps a file written by an earlier case from answering the
    // missing-file case.
    const ScratchDirectory directory;
    const std::string path = directory.File("local.xml");
    if (c.content) PutFile(path, *c.content);
    // SameBytes names the first differing offset on failure, which locates a dropped or misplaced
    // chunk.
    EXPECT_TRUE(SameBytes(host.ReadFileBytes(path), c.expected)) << c.label;
  }
}

TEST(ReadFileBytes, GivesNothingForPathsThatNameNoReadableFile) {
  const ScratchDirectory directory;
  PutFile(directory.File("present.xml"), "content");
  // Paths are UTF-8: 中文.xml, and 게임😀.xml, which code page 936 cannot hold.
  const std::string chinesePath = directory.File("\xE4\xB8\xAD\xE6\x96\x87.xml");
  PutFile(chinesePath, "Chinese name");
  const std::string hangulAndEmojiPath = directory.File("\xEA\xB2\x8C\xEC\x9E\x84\xF0\x9F\x98\x80.xml");
  PutFile(hangulAndEmojiPath, "Hangul and emoji name");
  struct PathCase {
    const char* label;
    std::string path;
    Bytes expected;
  } const cases[] = {
      {"empty path", "", Bytes()},
      {"a directory", directory.Path(), Bytes()},
      {"inside a missing directory", directory.File("missing\\present.xml"), Bytes()},
      {"Chinese file name", chinesePath, "Chinese name"},
      {"Hangul and emoji file name", hangulAndEmojiPath, "Hangul and emoji name"},
      // The same name in code page 936 bytes is no UTF-8 and names no file.
      {"the Chinese name in code page 936", directory.File("\xD6\xD0\xCE\xC4.xml"), Bytes()},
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
  const HANDLE writer = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // The writer's handle allows reading, yet the read is expected to give nothing while the handle
  // is open.
  EXPECT_EQ(Win32HostServices().ReadFileBytes(path), Bytes());
  CloseHandle(writer);
  // Once the handle is closed the same file reads in full, so the empty result above came from the
  // open writer and not from the file.
  EXPECT_EQ(Win32HostServices().ReadFileBytes(path), "content");
}

// The file is sparse, so it costs no disk space. Its length is 1 TiB plus
// five bytes: a reader that drops the high part of the length would return
// the five bytes at its start.
TEST(ReadFileBytes, GivesNothingForAFileTooLargeToHold) {
  const ScratchDirectory directory;
  const std::string path = directory.File("huge.bin");
  PutFile(path, "start");
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER length;
  // 1 << 40 is 1099511627776; adding 5 leaves the low 32 bits equal to 5, the length of "start".
  length.QuadPart = (1LL << 40) + 5;
  // The file is grown by moving the pointer past its end and setting the end there; the && skips
  // SetEndOfFile when the move fails.
  const bool grown = SetFilePointerEx(file, length, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  // The handle is closed before this check, so a failing assertion does not leave it open while
  // the directory is removed.
  ASSERT_TRUE(grown) << "the file system cannot hold a sparse file of 1 TiB";

  EXPECT_EQ(Win32HostServices().ReadFileBytes(path), Bytes());
}

}  // namespace
}  // namespace wexlor
