/*
 * Judges the files a replacement left in a directory. OldOrNewInFull requires the target to hold
 * exactly its old or its new content, the reported result to match which one, every earlier file
 * to be unchanged, and every new file to have a leftover name. OldOrNewAfterPowerLoss also accepts
 * old or new content, or, when a swap stopped half way, a missing target whose old content
 * survives in a leftover ".old" file. Shown formats contents for the failure messages.
 */
#include "replacement_outcome.h"

#include <string>

namespace wexlor::test {
namespace {

// Long contents are cut, and bytes outside printable ASCII are shown in hex.
std::string Shown(const std::optional<Bytes>& content) {
  if (!content) return "(no file)";
  constexpr std::size_t kShown = 48;
  // Example: a 60-byte content shows as "60 bytes" and its first 48 bytes in quotes, then an
  // ellipsis after the closing quote; a carriage return shows as \x0D.
  std::string shown = std::to_string(content->size()) + " bytes \"";
  for (const char c : content->substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      constexpr char kDigits[] = "0123456789ABCDEF";
      shown += std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
    }
  }
  return shown + (content->size() > kShown ? "\"..." : "\"");
}

std::optional<Bytes> ContentOf(const DirectoryFiles& files, const Text& name) {
  const auto file = files.find(name);
  // A missing name gives nullopt, so a missing file is told apart from an empty one.
  return file == files.end() ? std::nullopt : std::optional<Bytes>(file->second);
}

bool EndsWith(const Text& text, ByteView end) { return ByteView(text).ends_with(end); }

}  // namespace

bool IsLeftoverName(const Text& name) {
  constexpr ByteView kRandomCharacters = "0123456789abcdefghijklmnopqrstuv";
  constexpr std::size_t kSuffixLength = 4;
  // At least nine characters: a tilde, four or more random characters, and a four-character
  // suffix.
  if (name.size() < 1 + 4 + kSuffixLength || name.front() != '~') return false;
  if (!EndsWith(name, ".new") && !EndsWith(name, ".old")) return false;
  // The random part runs from after the tilde to before the suffix: "~ab12.new" gives "ab12". Only
  // digits and lowercase a to v pass, so an uppercase letter fails.
  const ByteView random = ByteView(name).substr(1, name.size() - 1 - kSuffixLength);
  return random.find_first_not_of(kRandomCharacters) == ByteView::npos;
}

::testing::AssertionResult OldOrNewInFull(const DirectoryFiles& before, const DirectoryFiles& after,
                                          const Text& target, const Bytes& newContent, bool reported) {
  const std::optional<Bytes> oldContent = ContentOf(before, target);
  const std::optional<Bytes> now = ContentOf(after, target);
  // nullopt differs from any content, so a vanished target fails unless it was also missing
  // before.
  if (now != oldContent && now != newContent) {
    return ::testing::AssertionFailure() << "the target holds " << Shown(now) << ", neither its old content "
                                         << Shown(oldContent) << " nor the new " << Shown(newContent);
  }
  // A missing target never equals newContent, so it must have been reported as a failure.
  if (reported != (now == newContent)) {
    return ::testing::AssertionFailure() << "reported " << (reported ? "success" : "failure")
                                         << " while the target holds " << Shown(now);
  }
  for (const auto& [name, content] : before) {
    if (name == target) continue;
    const std::optional<Bytes> left = ContentOf(after, name);
    if (left != content) {
      return ::testing::AssertionFailure() << name << " held " << Shown(content) << " and now holds " << Shown(left);
    }
  }
  for (const auto& [name, content] : after) {
    // Files that vanished or changed were caught by the loop above; this one catches new names
    // that are neither the target nor leftovers.
    if (name != target && before.count(name) == 0 && !IsLeftoverName(name)) {
      return ::testing::AssertionFailure() << "a file was left under a name that does not say what it is: " << name;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OldOrNewAfterPowerLoss(const DirectoryFiles& before, const DirectoryFiles& after,
                                                  const Text& target, const Bytes& newContent,
                                                  bool swapStoppedHalfWay) {
  const std::optional<Bytes> oldContent = ContentOf(before, target);
  const std::optional<Bytes> now = ContentOf(after, target);
  if (now == oldContent || now == newContent) return ::testing::AssertionSuccess();
  // A missing target is accepted only when the caller says the swap stopped half way and some
  // leftover ".old" file holds the old content.
  if (!now && swapStoppedHalfWay) {
    for (const auto& [name, content] : after) {
      if (IsLeftoverName(name) && EndsWith(name, ".old") && content == oldContent) {
        return ::testing::AssertionSuccess();
      }
    }
  }
  return ::testing::AssertionFailure() << "after a power loss the target holds " << Shown(now)
                                       << ", neither its old content " << Shown(oldContent) << " nor the new "
                                       << Shown(newContent);
}

}  // namespace wexlor::test
