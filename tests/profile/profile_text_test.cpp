/*
 * Checks SetProfileEntry, which takes a profile file's bytes and returns the edited bytes, or
 * nullopt when it refuses the edit. Each test compares exact bytes: hand-written tables fix the
 * output of the system's own profile write, how an existing entry is found, where a new one goes,
 * how line breaks and byte order marks survive, and which files, names and values are refused. One
 * test runs the same edit over fixture files read from disk and compares with expected fixture
 * files. Most rows go through Set, which fixes the section and key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "host/profile_text.h"

namespace wexlor {
namespace {

using namespace std::string_view_literals;

// The section and key every Set call edits; the refusal test passes its own instead.
constexpr char kSection[] = "Feature";
constexpr char kKey[] = "CdnOverride";

// The bytes of a file in tests/profile/fixtures, or empty bytes when it
// cannot be read (the comparison then fails on the content).
Bytes ReadFixture(const std::string& name) {
  // WEXLOR_PROFILE_FIXTURES is joined to the name with no separator, so it must end in one; binary
  // mode keeps CR, LF and zero bytes unchanged.
  std::ifstream file(WEXLOR_PROFILE_FIXTURES + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A nullopt value removes the entry; nullopt as the result means the file or edit was refused.
std::optional<Bytes> Set(ByteView file, const std::optional<Text>& value) {
  return SetProfileEntry(file, kSection, kKey, value);
}

// Zero bytes are part of the files, so the strings are given with their length.
Bytes Utf16Le(std::u16string_view units) {
  Bytes bytes;
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    // Low byte first, then high byte: u'[' (0x005B) gives 0x5B 0x00. A character beyond the basic
    // plane arrives as two surrogate units, each written this way.
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

struct EditCase {
  const char* label;
  Bytes original;
  std::optional<Text> value;  // nullopt: remove the entry
  Bytes expected;
};

// An ASSERT failure returns only from this helper, so the caller's loop still checks the remaining
// rows.
void ExpectEdits(const EditCase& c) {
  const std::optional<Bytes> edited = Set(c.original, c.value);
  ASSERT_TRUE(edited) << c.label;
  EXPECT_EQ(*edited, c.expected) << c.label;
}

// The bytes that the system's own profile write gives for the files the
// program has always handled.
TEST(SetProfileEntry, GivesTheBytesOfTheSystemsWrite) {
  // An empty original stands for a missing file, so removing from it must give empty bytes rather
  // than a lone section line.
  const EditCase cases[] = {
      {"set in a missing file", "", "akamai", "[Feature]\r\nCdnOverride=akamai\r\n"},
      {"replace", "[Feature]\r\nCdnOverride=akamai\r\n", "lvlt", "[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"remove keeps the section line", "[Feature]\r\nCdnOverride=akamai\r\n", std::nullopt, "[Feature]\r\n"},
      {"remove keeps the other entries", "[Feature]\r\nA=1\r\nCdnOverride=akamai\r\nB=2\r\n", std::nullopt,
       "[Feature]\r\nA=1\r\nB=2\r\n"},
      {"set keeps the other sections",
       "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=akamai\r\n[Connection]\r\n"
       "EnvironmentName=production\r\n",
       "lvlt",
       "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=lvlt\r\n[Connection]\r\n"
       "EnvironmentName=production\r\n"},
      {"set adds the section to a file without it", "[Bootstrap]\r\nEnableUpdating=true\r\n", "akamai",
       "[Bootstrap]\r\nEnableUpdating=true\r\n[Feature]\r\nCdnOverride=akamai\r\n"},
      {"remove from a missing file", "", std::nullopt, ""},
  };
  for (const EditCase& c : cases) ExpectEdits(c);
}

// Every EACore.ini variant with each choice of the CDN group. An empty
// expected name means the file stays as it is.
TEST(SetProfileEntry, EditsTheFilesUsersHave) {
  // Fixtures are looked up by file name under the fixtures directory, and expected files under its
  // expected/ subdirectory.
  struct Case {
    const char* original;
    std::optional<Text> value;
    const char* expected;
  } cases[] = {
      {"typical.ini", "akamai", nullptr},
      {"typical.ini", "lvlt", "typical.lvlt.ini"},
      {"typical.ini", std::nullopt, "typical.remove.ini"},
      {"feature_without_key.ini", "akamai", "feature_without_key.akamai.ini"},
      {"feature_without_key.ini", "lvlt", "feature_without_key.lvlt.ini"},
      {"feature_without_key.ini", std::nullopt, nullptr},
      {"without_feature.ini", "akamai", "without_feature.akamai.ini"},
      {"without_feature.ini", "lvlt", "without_feature.lvlt.ini"},
      {"without_feature.ini", std::nullopt, nullptr},
      {"feature_twice.ini", "akamai", "feature_twice.akamai.ini"},
      {"feature_twice.ini", "lvlt", "feature_twice.lvlt.ini"},
      {"feature_twice.ini", std::nullopt, "feature_twice.remove.ini"},
      {"key_twice.ini", "akamai", "key_twice.akamai.ini"},
      {"key_twice.ini", "lvlt", "key_twice.lvlt.ini"},
      {"key_twice.ini", std::nullopt, "key_twice.remove.ini"},
      {"hand_edited.ini", "akamai", nullptr},
      {"hand_edited.ini", "lvlt", "hand_edited.lvlt.ini"},
      {"hand_edited.ini", std::nullopt, "hand_edited.remove.ini"},
      {"utf8_bom.ini", "akamai", "utf8_bom.akamai.ini"},
      {"utf8_bom.ini", "lvlt", nullptr},
      {"utf8_bom.ini", std::nullopt, "utf8_bom.remove.ini"},
      {"utf16le_bom.ini", "akamai", nullptr},
      {"utf16le_bom.ini", "lvlt", "utf16le_bom.lvlt.ini"},
      {"utf16le_bom.ini", std::nullopt, "utf16le_bom.remove.ini"},
  };
  for (const Case& c : cases) {
    // value_or gives "no value" for the removal rows, so each label names the file and the edit.
    const std::string label = std::string(c.original) + " with " + c.value.value_or("no value");
    const Bytes original = ReadFixture(c.original);
    // Both reads must be non-empty, so a missing fixture fails here instead of comparing two empty
    // byte strings as equal.
    ASSERT_FALSE(original.empty()) << label;
    const Bytes expected = c.expected ? ReadFixture(std::string("expected/") + c.expected) : original;
    ASSERT_FALSE(expected.empty()) << label;

    const std::optional<Bytes> edited = Set(original, c.value);
    ASSERT_TRUE(edited) << label;
    EXPECT_EQ(*edited, expected) << label;
  }
}

// Set to lvlt: a line the profile functions read as the entry gets the value,
// anything else stays and the entry is added.
TEST(SetProfileEntry, FindsTheEntryAsTheProfileFunctionsDo) {
  // The first nine rows are read as the entry and edited in place: blanks around the key and '='
  // stay, quotes and any second '=' go with the old value, and for "CdnOverride " the new value
  // lands before the trailing blank. In every later row the old line stays untouched and a new
  // CdnOverride=lvlt line is added to the first real Feature section, or a new section is
  // appended. A commented-out key gets the new line just before the comment.
  const EditCase cases[] = {
      {"section and key in another letter case", "[FEATURE]\r\ncdnoverride=akamai\r\n", "lvlt",
       "[FEATURE]\r\ncdnoverride=lvlt\r\n"},
      {"blanks around the section line and inside its brackets", " \t[ \vFeature\t ] \r\nCdnOverride=akamai\r\n",
       "lvlt", " \t[ \vFeature\t ] \r\nCdnOverride=lvlt\r\n"},
      {"text behind the closing bracket", "[Feature] ; CDN\r\nCdnOverride=akamai\r\n", "lvlt",
       "[Feature] ; CDN\r\nCdnOverride=lvlt\r\n"},
      {"a section line without its closing bracket", "[Feature \r\nCdnOverride=akamai\r\n", "lvlt",
       "[Feature \r\nCdnOverride=lvlt\r\n"},
      {"blanks around the key, '=' and the value", "[Feature]\r\n \tCdnOverride \t=\v akamai \t\r\n", "lvlt",
       "[Feature]\r\n \tCdnOverride \t=\v lvlt \t\r\n"},
      {"a quoted value", "[Feature]\r\nCdnOverride=\"akamai\"\r\n", "lvlt", "[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"an empty value", "[Feature]\r\nCdnOverride=\r\n", "lvlt", "[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"a second '=' belongs to the value", "[Feature]\r\nCdnOverride=a=b\r\n", "lvlt",
       "[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"the key alone on its line", "[Feature]\r\nCdnOverride \r\n", "lvlt", "[Feature]\r\nCdnOverride=lvlt \r\n"},

      {"a longer section name", "[Features]\r\nCdnOverride=akamai\r\n", "lvlt",
       "[Features]\r\nCdnOverride=akamai\r\n[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"a section line without its opening bracket", "Feature]\r\nCdnOverride=akamai\r\n", "lvlt",
       "Feature]\r\nCdnOverride=akamai\r\n[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"the name after a closing bracket", "[Other]Feature]\r\nCdnOverride=akamai\r\n", "lvlt",
       "[Other]Feature]\r\nCdnOverride=akamai\r\n[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"the key commented out", "[Feature]\r\n;CdnOverride=akamai\r\n", "lvlt",
       "[Feature]\r\nCdnOverride=lvlt\r\n;CdnOverride=akamai\r\n"},
      {"the key commented out behind blanks", "[Feature]\r\n \t;CdnOverride=akamai\r\n", "lvlt",
       "[Feature]\r\nCdnOverride=lvlt\r\n \t;CdnOverride=akamai\r\n"},
      {"a longer key", "[Feature]\r\nCdnOverrides=akamai\r\n", "lvlt",
       "[Feature]\r\nCdnOverrides=akamai\r\nCdnOverride=lvlt\r\n"},
      {"a blank inside the key", "[Feature]\r\nCdn Override=akamai\r\n", "lvlt",
       "[Feature]\r\nCdn Override=akamai\r\nCdnOverride=lvlt\r\n"},
      {"the key before any section", "CdnOverride=akamai\r\n[Feature]\r\n", "lvlt",
       "CdnOverride=akamai\r\n[Feature]\r\nCdnOverride=lvlt\r\n"},
      {"the key in another section", "[Feature]\r\n[Other]\r\nCdnOverride=akamai\r\n", "lvlt",
       "[Feature]\r\nCdnOverride=lvlt\r\n[Other]\r\nCdnOverride=akamai\r\n"},
      {"code page 936 text around the entry, a trail byte ']' and '[' among it",
       "; \xD3\xCE\xCF\xB7\r\n[\x81]Feature]\r\nCdnOverride=akamai\r\n[Feature]\r\nX=\x81[\r\n", "lvlt",
       "; \xD3\xCE\xCF\xB7\r\n[\x81]Feature]\r\nCdnOverride=akamai\r\n[Feature]\r\nX=\x81[\r\nCdnOverride=lvlt\r\n"},
  };
  for (const EditCase& c : cases) ExpectEdits(c);
}

TEST(SetProfileEntry, AddsTheEntryWhereWindowsPutsIt) {
  // A new entry goes right after the last entry line of the first matching section, before its
  // trailing comments and blank lines. It always ends in CR LF, even in an LF file, and a last
  // line with no break gets CR LF first. With two Feature sections the first gets the new line and
  // an entry in the second is also set, so both end up as akamai.
  const EditCase cases[] = {
      {"behind the last entry, before blank lines and comments",
       "[Feature]\r\nA=1\r\n; note\r\nB=2\r\n; trailing note\r\n\r\n[Other]\r\nC=3\r\n", "akamai",
       "[Feature]\r\nA=1\r\n; note\r\nB=2\r\nCdnOverride=akamai\r\n; trailing note\r\n\r\n[Other]\r\nC=3\r\n"},
      {"right after a section line without entries", "[Feature]\r\n\r\n[Other]\r\n", "akamai",
       "[Feature]\r\nCdnOverride=akamai\r\n\r\n[Other]\r\n"},
      {"a section line without a line break", "[Feature]", "akamai", "[Feature]\r\nCdnOverride=akamai\r\n"},
      {"a last entry without a line break", "[Feature]\r\nA=1", "akamai", "[Feature]\r\nA=1\r\nCdnOverride=akamai\r\n"},
      {"a file of LF line breaks", "[Feature]\nA=1\n", "akamai", "[Feature]\nA=1\nCdnOverride=akamai\r\n"},
      {"a section added behind a last line without a line break", "[Other]\r\nA=1", "akamai",
       "[Other]\r\nA=1\r\n[Feature]\r\nCdnOverride=akamai\r\n"},
      {"a section added behind an LF line break", "[Other]\nA=1\n", "akamai",
       "[Other]\nA=1\n[Feature]\r\nCdnOverride=akamai\r\n"},
      {"in the first section when only the second holds the key",
       "[Feature]\r\nA=1\r\n\r\n[Feature]\r\nCdnOverride=lvlt\r\n", "akamai",
       "[Feature]\r\nA=1\r\nCdnOverride=akamai\r\n\r\n[Feature]\r\nCdnOverride=akamai\r\n"},
      {"not again when the first section holds the key",
       "[Feature]\r\nCdnOverride=lvlt\r\n[Feature]\r\nA=1\r\n", "akamai",
       "[Feature]\r\nCdnOverride=akamai\r\n[Feature]\r\nA=1\r\n"},
  };
  for (const EditCase& c : cases) ExpectEdits(c);
}

TEST(SetProfileEntry, KeepsLineBreaksOfEveryKind) {
  // Lone CR, LF and CR LF all end a line, and CR CR LF counts as two line ends; each kept line
  // keeps its own break, and a removed line takes only its own.
  const EditCase cases[] = {
      {"lone CRs", "[Other]\rCdnOverride=x\r[Feature]\rCdnOverride=lvlt\rA=1\r", "akamai",
       "[Other]\rCdnOverride=x\r[Feature]\rCdnOverride=akamai\rA=1\r"},
      {"a removed line takes its own line break only", "[Feature]\nA=1\r\nCdnOverride=lvlt\rB=2\n", std::nullopt,
       "[Feature]\nA=1\r\nB=2\n"},
      {"CR CR LF is two line breaks", "[Feature]\r\r\nCdnOverride=lvlt\r\r\n", "akamai",
       "[Feature]\r\r\nCdnOverride=akamai\r\r\n"},
  };
  for (const EditCase& c : cases) ExpectEdits(c);
}

TEST(SetProfileEntry, KeepsAByteOrderMarkOutOfTheFirstLine) {
  // A UTF-8 mark is kept in front and not read as part of the first line. A UTF-16LE file is
  // edited in UTF-16LE, with new text written the same way and characters beyond the basic plane
  // kept. A lone 0xFF is an ordinary byte, so the file is treated as 8-bit and gets CR LF before
  // the new section.
  const EditCase cases[] = {
      {"UTF-8, set", "\xEF\xBB\xBF[Feature]\r\nCdnOverride=lvlt\r\n", "akamai",
       "\xEF\xBB\xBF[Feature]\r\nCdnOverride=akamai\r\n"},
      {"UTF-8, nothing but the mark", "\xEF\xBB\xBF", "akamai", "\xEF\xBB\xBF[Feature]\r\nCdnOverride=akamai\r\n"},
      {"UTF-8, nothing but the mark, removed", "\xEF\xBB\xBF", std::nullopt, "\xEF\xBB\xBF"},
      {"UTF-16LE, nothing but the mark", "\xFF\xFE", "akamai",
       "\xFF\xFE" + Utf16Le(u"[Feature]\r\nCdnOverride=akamai\r\n")},
      {"UTF-16LE, the key added", "\xFF\xFE" + Utf16Le(u"[feature]\nA=\u4E0A"), "lvlt",
       "\xFF\xFE" + Utf16Le(u"[feature]\nA=\u4E0A\r\nCdnOverride=lvlt\r\n")},
      {"UTF-16LE, a character beyond the basic plane kept", "\xFF\xFE" + Utf16Le(u"; \U0001F600\r\n[Feature]\r\n"),
       "akamai", "\xFF\xFE" + Utf16Le(u"; \U0001F600\r\n[Feature]\r\nCdnOverride=akamai\r\n")},
      {"a lone 0xFF is no mark", "\xFF", "akamai", "\xFF\r\n[Feature]\r\nCdnOverride=akamai\r\n"},
  };
  for (const EditCase& c : cases) ExpectEdits(c);
}

// Refusing blocks the switch, so only files that would be misread are refused.
TEST(SetProfileEntry, RefusesAFileItWouldMisread) {
  const struct {
    const char* label;
    Bytes file;
  } cases[] = {
      {"UTF-16LE cut in the middle of a character", "\xFF\xFE" + Utf16Le(u"[Feature]\r\n") + "C"},
      {"a zero character in UTF-16LE", "\xFF\xFE" + Utf16Le(u"[Feature]\0\r\n"sv)},
      {"UTF-16 big-endian", Bytes("\xFE\xFF\0[\0F\0e\0a\0t\0u\0r\0e\0]"sv)},
      {"UTF-16LE without its mark", Utf16Le(u"[Feature]\r\nCdnOverride=akamai\r\n")},
      {"a zero byte in an 8-bit file", Bytes("[Feature]\r\nCdnOverride=akamai\0\r\n"sv)},
      {"a zero byte behind a UTF-8 mark", Bytes("\xEF\xBB\xBF\0"sv)},
  };
  for (const auto& c : cases) {
    // Both setting and removing must give nullopt, so a misread file is never rewritten in either
    // direction.
    EXPECT_FALSE(Set(c.file, "akamai")) << c.label;
    EXPECT_FALSE(Set(c.file, std::nullopt)) << c.label << ", removing";
  }
}

TEST(SetProfileEntry, RefusesNamesAndValuesTheFileCannotHoldAsGiven) {
  const struct {
    const char* label;
    ByteView section;
    ByteView key;
    std::optional<Text> value;
  } cases[] = {
      {"an empty section name", "", kKey, "akamai"},
      {"a blank in the section name", "Fea ture", kKey, "akamai"},
      {"a bracket in the section name", "Feature]", kKey, "akamai"},
      {"an empty key", kSection, "", "akamai"},
      {"a key that reads as a comment", kSection, ";CdnOverride", "akamai"},
      {"'=' in the key", kSection, "Cdn=Override", std::nullopt},
      {"a key in code page 936", kSection, "\xC3\xFB", "akamai"},
      {"a line break in the value", kSection, kKey, "akamai\r\n[Other]"},
      {"a value in code page 936", kSection, kKey, "\xD3\xCE"},
  };
  for (const auto& c : cases) {
    // Every row edits the same well-formed one-section file, so each refusal comes from the
    // section, key or value given, not from the file.
    EXPECT_FALSE(SetProfileEntry("[Feature]\r\n", c.section, c.key, c.value)) << c.label;
  }
}

}  // namespace
}  // namespace wexlor
