/*
 * Tests ApplyCdnOverride with a FakeHost and a FakeSelection. The directory comes from the open
 * command stored at kCommandKey, and the CDN choice comes from the first selected CDN button. A
 * success gives one profile write and one notice. The tests also check the order in which buttons
 * are asked, the message after a failed write, ending the program when no directory can be
 * derived, and doing nothing when no CDN button is selected.
 */
#include <gtest/gtest.h>

#include "app/cdn_override.h"
#include "app/fake_host.h"
#include "app/fake_selection.h"
#include "expected_texts.h"

namespace wexlor {
namespace {

using testing::FakeHost;
using testing::FakeSelection;

// The fake registry matches only the exact text passed, so the trailing backslash is part of the
// key.
constexpr char kCommandKey[] = "SOFTWARE\\Classes\\origin\\shell\\open\\command\\";
// The quoted executable path, then the quoted "%1" argument, as the command is stored in the
// registry.
constexpr char kCommand[] = "\"D:\\Games\\Origin\\Origin.exe\" \"%1\"";

TEST(ApplyCdnOverride, WritesTheSelectedCdnAndReportsIt) {
  struct Case {
    const char* name;
    RadioButton selected;
    std::optional<Text> value;
    const char* message;
  } cases[] = {
      {"akamai", RadioButton::akamai, "akamai", expected::kCdnSwitchedToAkamai},
      {"level3", RadioButton::level3, "lvlt", expected::kCdnSwitchedToLevel3},
      {"auto removes the entry", RadioButton::auto_, std::nullopt, expected::kCdnSwitchedToAuto},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.registry[kCommandKey] = kCommand;
    // turo_off is selected too, so one write per case shows that only the CDN buttons decide the
    // outcome.
    ApplyCdnOverride(host, FakeSelection({c.selected, RadioButton::turo_off}));

    ASSERT_EQ(host.profileWrites.size(), 1u) << c.name;
    const FakeHost::ProfileWrite& write = host.profileWrites[0];
    // The doubled backslash shows that the directory keeps its trailing separator before
    // \EACore.ini is appended.
    EXPECT_EQ(write.file, "D:\\Games\\Origin\\\\EACore.ini") << c.name;
    EXPECT_EQ(write.section, "Feature") << c.name;
    EXPECT_EQ(write.key, "CdnOverride") << c.name;
    // The auto case expects std::nullopt rather than a text, which asks the host to remove the
    // entry.
    EXPECT_EQ(write.value, c.value) << c.name;
    ASSERT_EQ(host.messages.size(), 1u) << c.name;
    EXPECT_EQ(host.messages[0].text, c.message) << c.name;
    EXPECT_EQ(host.messages[0].title, expected::kNoticeTitle) << c.name;
    // exitCode stays empty unless EndProgram runs, so this checks that the program was not ended
    // at all.
    EXPECT_FALSE(host.exitCode) << c.name;
  }
}

TEST(ApplyCdnOverride, AsksTheButtonsInOrderUntilOneIsSelected) {
  FakeHost host;
  host.registry[kCommandKey] = kCommand;
  FakeSelection selection({RadioButton::level3});
  ApplyCdnOverride(host, selection);
  // Only level3 is selected, so akamai is asked first and answers false, and asking stops at
  // level3; auto_ is never asked.
  EXPECT_EQ(selection.asked, (std::vector{RadioButton::akamai, RadioButton::level3}));
}

TEST(ApplyCdnOverride, ReportsAFailedWriteWithTheDirectoryNotTheFile) {
  FakeHost host;
  host.registry[kCommandKey] = "\"D:\\Games\\Origin\\origin.exe\" \"%1\"";
  host.profileWriteSucceeds = false;
  ApplyCdnOverride(host, FakeSelection({RadioButton::akamai}));

  ASSERT_EQ(host.messages.size(), 1u);
  // The failure text ends with the stored command with its quotes removed, lower-case origin.exe
  // and %1 included, not with the .ini path.
  EXPECT_EQ(host.messages[0].text, expected::kProfileWriteFailed + Text("D:\\Games\\Origin\\origin.exe %1"));
  EXPECT_EQ(host.messages[0].title, expected::kNoticeTitle);
  EXPECT_FALSE(host.exitCode);
}

TEST(ApplyCdnOverride, EndsTheProgramAfterTheMessageWhenTheDirectoryIsUnknown) {
  struct Case {
    const char* name;
    std::optional<Text> command;
  } cases[] = {
      {"key missing", std::nullopt},
      {"nothing left after the cuts", "\"Origin.exe\" \"%1\""},
  };
  for (const Case& c : cases) {
    FakeHost host;
    // When command is nullopt the key is left out, and the fake registry then returns empty text.
    if (c.command) host.registry[kCommandKey] = *c.command;
    FakeSelection selection({RadioButton::akamai});
    ApplyCdnOverride(host, selection);

    // The message must come before the end, and nothing else may be logged, neither a profile
    // write nor a second message.
    EXPECT_EQ(host.log, (std::vector<std::string>{"message", "end"})) << c.name;
    EXPECT_EQ(host.messages[0].text, expected::kOriginPathUnreadable) << c.name;
    EXPECT_EQ(host.messages[0].title, expected::kNoticeTitle) << c.name;
    EXPECT_EQ(host.exitCode, 0u) << c.name;
    // The directory is checked before any button is read, so an unknown directory asks nothing.
    EXPECT_TRUE(selection.asked.empty()) << c.name;
  }
}

TEST(ApplyCdnOverride, DoesNothingWhenNoCdnButtonIsSelected) {
  FakeHost host;
  host.registry[kCommandKey] = kCommand;
  ApplyCdnOverride(host, FakeSelection({RadioButton::turo_on}));
  // Only turo_on is selected, so the step must log nothing: no message, no write, no end.
  EXPECT_TRUE(host.log.empty());
}

}  // namespace
}  // namespace wexlor
