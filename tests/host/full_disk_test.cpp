#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/wide_text.h"
#include "host/win32_handle.h"
#include "host/win32_host_services.h"
#include "host_test_support.h"

namespace wexlor {
namespace {

using test::ContentOf;
using test::DirectoryContent;
using test::FileContent;
using test::PutFile;
using test::SameBytes;
using test::ScratchDirectory;

using Names = std::vector<std::string>;

// A drive on a disk small enough to fill, which the test command maps when it
// may mount one (only root may); empty when there is none.
std::string FullDiskDrive() {
  wchar_t drive[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"WEXLOR_FULL_DISK_DRIVE", drive, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? std::string() : Utf8FromWide(std::wstring_view(drive, length));
}

// Fills the disk, leaving `room` bytes free: a file of that size is written
// first and removed once another has taken all the rest.
void FillDisk(const std::string& directory, std::size_t room) {
  const std::string roomPath = directory + "\\room";
  if (room > 0) PutFile(roomPath, Bytes(room, 'r'));
  {
    const Win32Handle filler(CreateFileW(WideFromUtf8(directory + "\\filler").c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(filler.IsValid()) << "cannot create the filler in " << directory;
    const std::string chunk(64 * 1024, 'f');
    for (std::size_t size = chunk.size(); size > 0; size /= 2) {
      DWORD written = 0;
      while (WriteFile(filler.Get(), chunk.data(), static_cast<DWORD>(size), &written, nullptr) && written > 0) {
      }
    }
  }
  if (room > 0) {
    ASSERT_TRUE(DeleteFileW(WideFromUtf8(roomPath).c_str()));
  }
}

// A client keeps its profile open to read and write it, and lets others do
// the same.
constexpr DWORD kClientAccess = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kClientSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Larger than the room left, so that the new file's write comes up short.
const Bytes kOtherEntries = [] {
  Bytes entries = "[Bootstrap]\r\n";
  for (int i = 0; i < 1000; ++i) entries += "Entry" + std::to_string(i) + "=value\r\n";
  return entries;
}();
const Bytes kProfile = kOtherEntries + "[Feature]\r\nCdnOverride=lvlt\r\n";
const Bytes kNewProfile = kOtherEntries + "[Feature]\r\nCdnOverride=akamai\r\n";
const Bytes kLocalXml = "<Settings>" + Bytes(12000, ' ') + "<Setting value=\"true\"/></Settings>";
const Bytes kNewLocalXml = "<Settings>" + Bytes(12000, ' ') + "<Setting value=\"false\"/></Settings>";

struct Writer {
  const char* label;
  const char* fileName;
  const Bytes& original;
  const Bytes& written;
  bool (*write)(HostServices& host, const std::string& path);
  bool heldByTheClient;
};

const Writer kWriters[] = {
    {"local.xml", "local.xml", kLocalXml, kNewLocalXml,
     [](HostServices& host, const std::string& path) { return host.WriteFileBytes(path, kNewLocalXml); }, false},
    {"EACore.ini", "EACore.ini", kProfile, kNewProfile,
     [](HostServices& host, const std::string& path) {
       return host.WriteProfileEntry(path, "Feature", "CdnOverride", Text("akamai"));
     },
     false},
    {"EACore.ini held by the client", "EACore.ini", kProfile, kNewProfile,
     [](HostServices& host, const std::string& path) {
       return host.WriteProfileEntry(path, "Feature", "CdnOverride", Text("akamai"));
     },
     true},
};

bool Write(const Writer& writer, const std::string& path) {
  std::optional<test::HeldOpen> client;
  if (writer.heldByTheClient) client.emplace(path, kClientAccess, kClientSharing);
  Win32HostServices host;
  return writer.write(host, path);
}

// The system's profile write cut EACore.ini short on a full disk and said
// nothing. On a real full disk, the write fails and the file stays whole;
// once there is room again, it is written.
TEST(FullDisk, FailsTheWriteAndLeavesTheFileWhole) {
  const std::string drive = FullDiskDrive();
  if (drive.empty()) GTEST_SKIP() << "no drive on a small disk (WEXLOR_FULL_DISK_DRIVE); mounting one needs root";
  const struct {
    const char* label;
    std::size_t room;
  } disks[] = {
      {"a full disk", 0},
      {"a page of room", 4096},
  };
  for (const auto& disk : disks) {
    for (const Writer& writer : kWriters) {
      const std::string label = std::string(writer.label) + " on " + disk.label;
      const ScratchDirectory directory(drive);
      const std::string path = directory.File(writer.fileName);
      PutFile(path, writer.original);
      FillDisk(directory.Path(), disk.room);

      EXPECT_FALSE(Write(writer, path)) << label;
      EXPECT_TRUE(SameBytes(FileContent(path), writer.original)) << label;
      Names names = {"filler", writer.fileName};
      std::sort(names.begin(), names.end());
      EXPECT_EQ(directory.Names(), names) << label;

      ASSERT_TRUE(DeleteFileW(WideFromUtf8(directory.File("filler")).c_str())) << label;
      EXPECT_TRUE(Write(writer, path)) << label << ", with room again";
      EXPECT_EQ(ContentOf(directory.Path()), (DirectoryContent{{writer.fileName, writer.written}}))
          << label << ", with room again";
    }
  }
}

}  // namespace
}  // namespace wexlor
