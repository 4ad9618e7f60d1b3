/*
 * Drives UpdateSafeDownloadMode against an in-memory FakeHost and checks the single file it may
 * write and the notices it shows. RunStep sets up the host, runs the step once and returns the
 * written bytes and the message texts. On the way it checks that there is at most one write, that
 * the write goes to the settings path and that each notice carries the notice title. The tests
 * cover rewrites, silent cases, files refused as unreadable, a failed write, the path without
 * ProgramData and the encodings files are read in.
 */
#include <gtest/gtest.h>

#include "app/fake_host.h"
#include "app/fake_selection.h"
#include "app/fixture_files.h"
#include "app/local_xml_variants.h"
#include "app/realistic_local_xml.h"
#include "app/safe_download_mode.h"
#include "expected_texts.h"
#include "xml/code_page.h"

namespace wexlor {
namespace {

using testing::FakeHost;
using testing::FakeSelection;

// Built from the ProgramData value that RunStep sets plus \Origin\local.xml; without the variable
// the prefix is empty, as FindsTheFileWithoutProgramData shows.
constexpr char kSettingsPath[] = "C:\\ProgramData\\Origin\\local.xml";
// Every written file starts with this declaration, whatever the original declared, so each
// expected output is this plus the rewritten markup.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?>";
// Both selections include a CDN button; the written value follows turo_off or turo_on, and with
// neither selected an empty value is written.
const std::set<RadioButton> kOff = {RadioButton::akamai, RadioButton::turo_off};
const std::set<RadioButton> kOn = {RadioButton::akamai, RadioButton::turo_on};

struct Outcome {
  // Empty when no write was attempted; set even when the write was made to fail.
  std::optional<Bytes> written;
  std::vector<Text> messages;
};

// The defaults are a write that succeeds and a kGbkCodePage system; single tests override them for
// the failed write and the Western system.
Outcome RunStep(const std::optional<Bytes>& file, const std::set<RadioButton>& selected, bool writeSucceeds = true,
                unsigned ansiCodePage = kGbkCodePage) {
  FakeHost host;
  host.ansiCodePage = ansiCodePage;
  host.environment["ProgramData"] = "C:\\ProgramData";
  // With no file the host has nothing at the path, which differs from an empty file; the silent
  // test has a row for each.
  if (file) host.files[kSettingsPath] = *file;
  host.fileWriteSucceeds = writeSucceeds;
  UpdateSafeDownloadMode(host, FakeSelection(selected));

  Outcome outcome;
  // EXPECT rather than ASSERT lets a second write be reported while the first write is still
  // returned.
  EXPECT_LE(host.fileWrites.size(), 1u) << "the file is written at most once";
  if (!host.fileWrites.empty()) {
    EXPECT_EQ(host.fileWrites[0].first, kSettingsPath);
    outcome.written = host.fileWrites[0].second;
  }
  for (const FakeHost::Message& message : host.messages) {
    // Titles are checked here for every notice, so Outcome keeps only the texts.
    EXPECT_EQ(message.title, expected::kNoticeTitle);
    outcome.messages.push_back(message.text);
  }
  return outcome;
}

TEST(UpdateSafeDownloadMode, RewritesTheSettingAndReportsSuccess) {
  struct Case {
    const char* name;
    const char* file;
    std::set<RadioButton> selected;
    const char* written;  // after the declaration
  } cases[] = {
      {"off replaces every attribute",
       "<Settings><Setting key=\"EnableDownloaderSafeMode\" value=\"true\" type=\"1\" extra=\"x\"/>"
       "<Setting key=\"Other\" value=\"1\"/></Settings>",
       kOff,
       "<Settings><Setting type=\"1\" value=\"false\" key=\"EnableDownloaderSafeMode\"></Setting>"
       "<Setting key=\"Other\" value=\"1\"></Setting></Settings>"},
      {"on writes even when nothing changes",
       "<Settings><Setting type=\"1\" value=\"true\" key=\"EnableDownloaderSafeMode\"/></Settings>", kOn,
       "<Settings><Setting type=\"1\" value=\"true\" key=\"EnableDownloaderSafeMode\"></Setting></Settings>"},
      {"any attribute name carries the value",
       "<Settings><Option name=\"EnableDownloaderSafeMode\" on=\"1\">t</Option></Settings>", kOff,
       "<Settings><Option type=\"1\" value=\"false\" key=\"EnableDownloaderSafeMode\">t</Option></Settings>"},
      {"only the first of two matches",
       "<Settings><A key=\"EnableDownloaderSafeMode\"/><B key=\"EnableDownloaderSafeMode\"/></Settings>", kOn,
       "<Settings><A type=\"1\" value=\"true\" key=\"EnableDownloaderSafeMode\"></A>"
       "<B key=\"EnableDownloaderSafeMode\"></B></Settings>"},
      {"grandchildren are not looked at",
       "<Settings><Group><Inner key=\"EnableDownloaderSafeMode\"/></Group>"
       "<Setting key=\"EnableDownloaderSafeMode\" value=\"true\"/></Settings>",
       kOff,
       "<Settings><Group><Inner key=\"EnableDownloaderSafeMode\"></Inner></Group>"
       "<Setting type=\"1\" value=\"false\" key=\"EnableDownloaderSafeMode\"></Setting></Settings>"},
      {"no mode selected writes an empty value",
       "<Settings><Setting key=\"EnableDownloaderSafeMode\" value=\"true\"/></Settings>", {RadioButton::akamai},
       "<Settings><Setting type=\"1\" value=\"\" key=\"EnableDownloaderSafeMode\"></Setting></Settings>"},
  };
  // Each row fixes exact bytes: the matched element's attributes become type, value and key in
  // that order, any others are dropped, and every empty-element tag is written as a start tag and
  // an end tag.
  for (const Case& c : cases) {
    const Outcome outcome = RunStep(Bytes(c.file), c.selected);
    EXPECT_EQ(outcome.written, std::optional<Bytes>(std::string(kDeclaration) + c.written)) << c.name;
    EXPECT_EQ(outcome.messages, std::vector<Text>{expected::kSafeModeChanged}) << c.name;
  }
}

TEST(UpdateSafeDownloadMode, WritesTheRealisticFileExactly) {
  // A full settings file must come out byte for byte as its prepared rewrite.
  const Outcome outcome = RunStep(Bytes(testing::kRealisticLocalXml), kOff);
  EXPECT_EQ(outcome.written, std::optional<Bytes>(testing::kRealisticLocalXmlSafeModeOff));
  EXPECT_EQ(outcome.messages, std::vector<Text>{expected::kSafeModeChanged});
}

// No row writes or shows a notice. The letter-case rows show that the setting value and the
// document element name are matched case-sensitively. The last row shows that markup refused
// elsewhere stays silent when the setting is absent.
TEST(UpdateSafeDownloadMode, StaysSilentWhenThereIsNothingToChange) {
  struct Case {
    const char* name;
    std::optional<Bytes> file;
  } cases[] = {
      {"file missing", std::nullopt},
      {"file empty", Bytes()},
      {"value in another letter case",
       Bytes("<Settings><Setting key=\"enabledownloadersafemode\" value=\"true\"/></Settings>")},
      {"document element in another letter case",
       Bytes("<settings><Setting key=\"EnableDownloaderSafeMode\" value=\"true\"/></settings>")},
      {"setting not there", Bytes("<Settings><Setting key=\"Other\" value=\"1\"/></Settings>")},
      {"setting not there, markup that could not be rewritten",
       Bytes("<!-- mine --><Settings><Setting key='Other'/></Settings>")},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunStep(c.file, kOff);
    EXPECT_FALSE(outcome.written) << c.name;
    EXPECT_TRUE(outcome.messages.empty()) << c.name;
  }
}

// Every row holds the setting and so would be rewritten if it were read; the name says what a
// rewrite would lose or change, and the step must show the unreadable notice without writing.
TEST(UpdateSafeDownloadMode, ReportsAFileItCannotReadFaithfullyAndLeavesItAlone) {
  const Bytes setting = "<Setting key=\"EnableDownloaderSafeMode\" value=\"true\"/>";
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"broken markup", "<Settings><Setting key=\"EnableDownloaderSafeMode\"></Other></Settings>"},
      {"a zero byte would cut a value", "<Settings>" + setting + "<S v=\"a" + Bytes(1, '\0') + "b\"/></Settings>"},
      {"invalid UTF-8 would become question marks",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><Settings>" + setting + "<S v=\"\xE6\xB8\"/></Settings>"},
      {"an open wrapper would be dropped", "<Origin><Settings>" + setting + "</Settings>"},
      {"a comment would be dropped", "<Settings><!-- mine -->" + setting + "</Settings>"},
      {"attributes on two lines would run together",
       "<Settings>" + setting + "<Setting key=\"Dir\"\r\n value=\"D:\\\"/></Settings>"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunStep(c.file, kOff);
    EXPECT_FALSE(outcome.written) << c.name;
    EXPECT_EQ(outcome.messages, std::vector<Text>{expected::kSafeModeFileUnreadable}) << c.name;
  }
}

// Read-only, held by a scanner past the retries, or in a directory that lets
// files be edited but not created: the setting was found and not written.
TEST(UpdateSafeDownloadMode, ReportsASettingItCouldNotWrite) {
  // The host records the attempt even though it fails, so written is set and only the notice tells
  // of the failure.
  const Outcome outcome =
      RunStep(Bytes("<Settings><Setting key=\"EnableDownloaderSafeMode\"/></Settings>"), kOff, /*writeSucceeds=*/false);
  EXPECT_TRUE(outcome.written) << "the write was tried";
  EXPECT_EQ(outcome.messages, std::vector<Text>{expected::kSafeModeWriteFailed});
}

// On a Western system a file without a declaration is in that system's code
// page; read as code page 936 it would be written back with other characters.
TEST(UpdateSafeDownloadMode, LeavesAnUndeclaredWesternFileAloneOnAWesternSystem) {
  const Bytes file = "<Settings><Setting key=\"Dir\" value=\"C:\\Users\\Ren\xE9\\Games\\\"/>"
                     "<Setting key=\"EnableDownloaderSafeMode\" value=\"true\"/></Settings>";
  // Code page 1252 here; the same kind of undeclared non-UTF-8 bytes on the default system is
  // written, as LeavesUndeclaredBytesThatAreNotUtf8AsTheyAre shows.
  const Outcome outcome = RunStep(file, kOff, /*writeSucceeds=*/true, /*ansiCodePage=*/1252);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.messages, std::vector<Text>{expected::kSafeModeFileUnreadable});
}

TEST(UpdateSafeDownloadMode, FindsTheFileWithoutProgramData) {
  FakeHost host;
  host.files["\\Origin\\local.xml"] = "<Settings><Setting key=\"EnableDownloaderSafeMode\"/></Settings>";
  // No environment variable is set on this host.
  UpdateSafeDownloadMode(host, FakeSelection(kOff));
  ASSERT_EQ(host.fileWrites.size(), 1u);
  EXPECT_EQ(host.fileWrites[0].first, "\\Origin\\local.xml");
}

// 游戏 in UTF-8 and in code page 936.
constexpr char kGamesUtf8[] = "\xE6\xB8\xB8\xE6\x88\x8F";
constexpr char kGamesGbk[] = "\xD3\xCE\xCF\xB7";

// All four inputs give the same bytes: the value is written in code page 936 under the gb2312
// declaration, so UTF-8 text is converted and gb2312 text is kept.
TEST(UpdateSafeDownloadMode, WritesNonAsciiTextInTheEncodingItDeclares) {
  const std::string setting = "<Setting key=\"EnableDownloaderSafeMode\" value=\"true\"/>";
  const std::string written = std::string(kDeclaration) + "<Settings><Setting key=\"Dir\" value=\"D:\\" + kGamesGbk +
                              "\"></Setting><Setting type=\"1\" value=\"false\" key=\"EnableDownloaderSafeMode\">"
                              "</Setting></Settings>";
  struct Case {
    const char* name;
    std::string declaration;
    const char* games;
  } cases[] = {
      {"undeclared UTF-8 is read as UTF-8", "", kGamesUtf8},
      {"declaration without encoding", "<?xml version=\"1.0\"?>", kGamesUtf8},
      {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", kGamesUtf8},
      {"declared gb2312 is kept as it is", "<?xml version=\"1.0\" encoding=\"gb2312\"?>", kGamesGbk},
  };
  for (const Case& c : cases) {
    const Bytes file =
        c.declaration + "<Settings><Setting key=\"Dir\" value=\"D:\\" + c.games + "\"/>" + setting + "</Settings>";
    EXPECT_EQ(RunStep(file, kOff).written, std::optional<Bytes>(written)) << c.name;
  }
}

TEST(UpdateSafeDownloadMode, LeavesUndeclaredBytesThatAreNotUtf8AsTheyAre) {
  // Code page 936 bytes without a declaration are not valid UTF-8: nothing is converted.
  const Bytes file = std::string("<Settings><Setting key=\"Dir\" value=\"") + kGamesGbk +
                     "\"/><Setting key=\"EnableDownloaderSafeMode\"/></Settings>";
  // Only that the original bytes survive is checked, not the rest of the file.
  const std::optional<Bytes> written = RunStep(file, kOff).written;
  ASSERT_TRUE(written);
  EXPECT_NE(written->find(kGamesGbk), std::string::npos);
}

// Byte for byte, so that under Wine the conversion of the system itself is
// checked too.
TEST(UpdateSafeDownloadMode, ReadsEachFileInTheEncodingItIsReallyIn) {
  // Rows with a nullptr result must be refused with the unreadable notice; every other row must
  // match its file under expected/ exactly.
  for (const testing::LocalXmlVariant& variant : testing::kLocalXmlVariants) {
    const Bytes file = testing::ReadFixture(variant.file);
    // A missing fixture reads as empty, so the test stops rather than run on empty bytes.
    ASSERT_FALSE(file.empty()) << variant.file;
    const Outcome outcome = RunStep(file, kOff);
    if (variant.written == nullptr) {
      EXPECT_FALSE(outcome.written) << variant.file;
      EXPECT_EQ(outcome.messages, std::vector<Text>{expected::kSafeModeFileUnreadable}) << variant.file;
      continue;
    }
    const Bytes expectedFile = testing::ReadFixture(std::string("expected/") + variant.written);
    ASSERT_FALSE(expectedFile.empty()) << variant.written;
    EXPECT_EQ(outcome.written, std::optional<Bytes>(expectedFile)) << variant.file;
    EXPECT_EQ(outcome.messages, std::vector<Text>{expected::kSafeModeChanged}) << variant.file;
  }
}

}  // namespace
}  // namespace wexlor
