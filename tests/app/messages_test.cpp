/*
 * Checks that each constant in the messages header holds exactly the same bytes as its counterpart
 * among the expected texts, so a build that stored a UTF-8 literal in another character set fails
 * here.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "app/messages.h"
#include "expected_texts.h"

namespace wexlor {
namespace {

// The texts are written in UTF-8 in the source and must be stored as the
// same UTF-8 bytes, whatever compiler stored them and on whatever system.
TEST(Messages, AreStoredAsUtf8Bytes) {
  // One row per text; name only labels a failing row in the output.
  struct Case {
    const char* name;
    // Both sides are views over the constants, compared by content and not by address.
    std::string_view actual;
    std::string_view expected;
  } cases[] = {
      {"window title", messages::kWindowTitle, expected::kWindowTitle},
      {"CDN group", messages::kCdnGroup, expected::kCdnGroup},
      {"Akamai button", messages::kAkamaiButton, expected::kAkamaiButton},
      {"Level3 button", messages::kLevel3Button, expected::kLevel3Button},
      {"auto button", messages::kAutoButton, expected::kAutoButton},
      {"safe mode group", messages::kSafeModeGroup, expected::kSafeModeGroup},
      {"safe mode off", messages::kSafeModeOffButton, expected::kSafeModeOffButton},
      {"safe mode on", messages::kSafeModeOnButton, expected::kSafeModeOnButton},
      {"apply", messages::kApplyButton, expected::kApplyButton},
      {"about", messages::kAboutButton, expected::kAboutButton},
      {"notice title", messages::kNoticeTitle, expected::kNoticeTitle},
      {"Akamai done", messages::kCdnSwitchedToAkamai, expected::kCdnSwitchedToAkamai},
      {"Level3 done", messages::kCdnSwitchedToLevel3, expected::kCdnSwitchedToLevel3},
      {"auto done", messages::kCdnSwitchedToAuto, expected::kCdnSwitchedToAuto},
      {"path unreadable", messages::kOriginPathUnreadable, expected::kOriginPathUnreadable},
      {"write failed", messages::kProfileWriteFailed, expected::kProfileWriteFailed},
      {"safe mode changed", messages::kSafeModeChanged, expected::kSafeModeChanged},
      {"safe mode unreadable", messages::kSafeModeFileUnreadable, expected::kSafeModeFileUnreadable},
      {"safe mode write failed", messages::kSafeModeWriteFailed, expected::kSafeModeWriteFailed},
  };
  // string_view equality compares the length and then every byte, so a re-encoded character or a
  // cut string both fail; EXPECT_EQ does not stop the loop, so one run names every text that
  // differs.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace
}  // namespace wexlor
