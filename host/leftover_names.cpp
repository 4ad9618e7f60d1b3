#include "host/leftover_names.h"

#include <algorithm>

namespace wexlor {
namespace {

// Digits and letters of one case, as file systems may ignore case: 32 of
// them, so that each random byte gives one character without bias.
constexpr char kNameCharacters[] = "0123456789abcdefghijklmnopqrstuv";
constexpr std::size_t kNameCharacterCount = sizeof kNameCharacters - 1;

constexpr ByteView kPrefix = "~";
constexpr ByteView kNewContentSuffix = ".new";
constexpr ByteView kOldContentSuffix = ".old";
// Fewer random letters would leave too few names to choose from.
constexpr std::size_t kFewestRandomCharacters = 4;
constexpr int kNameAttempts = 4;

// The length of a UTF-8 text in UTF-16 units, as the system counts paths.
std::size_t Utf16Length(ByteView utf8) {
  std::size_t units = 0;
  for (const char byte : utf8) {
    const auto value = static_cast<unsigned char>(byte);
    if ((value & 0xC0) != 0x80) ++units;  // each sequence's first byte
    if (value >= 0xF0) ++units;           // a four-byte sequence takes a surrogate pair
  }
  return units;
}

}  // namespace

std::optional<Text> LeftoverNameBeside(FileSystem& files, const FullPath& target, Leftover kind) {
  const ByteView suffix = kind == Leftover::kNewContent ? kNewContentSuffix : kOldContentSuffix;
  const std::size_t fixed = kPrefix.size() + suffix.size();
  const std::size_t nameLength = Utf16Length(target.name);
  const std::size_t randomLength = std::max(nameLength > fixed ? nameLength - fixed : 0, kFewestRandomCharacters);
  if (Utf16Length(target.directory) + fixed + randomLength >= kPathLimit) return std::nullopt;

  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    Bytes random(randomLength, '\0');
    if (!files.FillRandom(random)) return std::nullopt;
    Text name = target.directory + Text(kPrefix);
    for (const char byte : random) name += kNameCharacters[static_cast<unsigned char>(byte) % kNameCharacterCount];
    name += suffix;
    // The system's replacement would overwrite a file under the backup name;
    // a taken name is passed over, so nothing already there is ever touched.
    if (files.Status(name).error == FileError::kNotFound) return name;
  }
  return std::nullopt;
}

}  // namespace wexlor
