#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "xml/load_stages.h"

namespace wexlor {
namespace {

constexpr ByteView kCdataOpener = "<![CDATA[";
constexpr ByteView kCdataCloser = "]]>";
constexpr int kMarkerCandidates = 100;
constexpr int kDefaultMarkerLetters = 5;

// Two seedings in the same millisecond still differ through the counter.
std::uint32_t MarkerSeed() {
  static std::atomic<std::uint32_t> seedings{0};
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(milliseconds.count()) + seedings.fetch_add(1);
}

// The reference number written after the marker and its comma: decimal digits
// only, from 1 to `count`. Anything else, a number too large included, gives 0.
std::size_t ReadReferenceNumber(ByteView digits, std::size_t count) {
  if (digits.empty()) return 0;
  std::size_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + static_cast<std::size_t>(c - '0');
    if (number > count) return 0;
  }
  return number;
}

// First position of the opener at or after `from`, npos when there is none.
// A "[" is rare in markup and in prose alike, so looking for the opener's
// first "[" (its third byte) runs at the speed of a single-byte search.
std::size_t FindOpener(ByteView text, std::size_t from) {
  constexpr std::size_t kBracketOffset = 2;
  for (std::size_t bracket = text.find('[', from + kBracketOffset); bracket != ByteView::npos;
       bracket = text.find('[', bracket + 1)) {
    if (text.substr(bracket - kBracketOffset, kCdataOpener.size()) == kCdataOpener) {
      return bracket - kBracketOffset;
    }
  }
  return ByteView::npos;
}

}  // namespace

int ShieldCdataInto(XmlDocument& doc, ByteView text, Bytes& shielded) {
  const Bytes marker = doc.MakeCdataMarker(text);
  // Without a marker the sections could not be referred to, and their content
  // would be lost.
  if (marker.empty()) return -1;

  std::size_t opener = FindOpener(text, 0);
  // Most files hold no section: they are left as they are, without a copy.
  if (opener == ByteView::npos) {
    doc.cdataMarker = marker;
    return 0;
  }

  const std::size_t storedBefore = doc.cdataTexts.size();
  shielded.clear();
  shielded.reserve(text.size());
  std::size_t copiedUpTo = 0;
  while (opener != ByteView::npos) {
    const std::size_t contentStart = opener + kCdataOpener.size();
    const std::size_t closer = text.find(kCdataCloser, contentStart);
    // An unterminated section cannot be read faithfully; the caller must not
    // go on to rewrite such a file.
    if (closer == ByteView::npos) {
      doc.cdataTexts.resize(storedBefore);
      return -1;
    }
    doc.cdataTexts.emplace_back(text.substr(contentStart, closer - contentStart));
    shielded.append(text, copiedUpTo, opener - copiedUpTo);
    shielded += marker;
    shielded += ',';
    shielded += std::to_string(doc.cdataTexts.size() - storedBefore);
    shielded += '.';
    copiedUpTo = closer + kCdataCloser.size();
    opener = FindOpener(text, copiedUpTo);
  }
  shielded.append(text, copiedUpTo);
  doc.cdataMarker = marker;
  return static_cast<int>(doc.cdataTexts.size() - storedBefore);
}

ByteView RestoredText(const XmlDocument& doc, ByteView data) {
  if (doc.cdataMarker.empty()) return UpToFirstZero(data);
  const std::size_t markerPos = data.find(doc.cdataMarker);
  if (markerPos == ByteView::npos) return UpToFirstZero(data);
  const std::size_t stop = data.find('.', markerPos);
  // The number follows the marker and its comma.
  const std::size_t numberStart = markerPos + doc.cdataMarker.size() + 1;
  const ByteView digits = stop == ByteView::npos || stop < numberStart
                              ? ByteView()
                              : data.substr(numberStart, stop - numberStart);
  const std::size_t number = ReadReferenceNumber(digits, doc.cdataTexts.size());
  if (number == 0) return UpToFirstZero(data);
  return UpToFirstZero(doc.cdataTexts[number - 1]);
}

Bytes XmlDocument::MakeCdataMarker(ByteView data, std::optional<int> length) {
  const int letterCount = length.value_or(kDefaultMarkerLetters);
  // seed_seq spreads neighbouring seeds apart, so that loads in quick
  // succession do not draw near-identical markers. A small generator will do
  // for a handful of letters: a Mersenne Twister takes longer to set up than
  // the rest of a small file takes to load.
  std::seed_seq seeds{MarkerSeed()};
  std::minstd_rand generator(seeds);
  std::uniform_int_distribution<int> letterOffset(0, 25);
  for (int attempt = 0; attempt < kMarkerCandidates; ++attempt) {
    Bytes candidate = "@";
    for (int i = 0; i < letterCount; ++i) {
      candidate.push_back(static_cast<char>('A' + letterOffset(generator)));
    }
    if (data.find(candidate) == ByteView::npos) return candidate;
  }
  return {};
}

int XmlDocument::ShieldCdata(Bytes& data) {
  Bytes shielded;
  const int sections = ShieldCdataInto(*this, data, shielded);
  if (sections > 0) data = std::move(shielded);
  return sections;
}

Text XmlDocument::RestoreCdata(ByteView data) const {
  return Text(RestoredText(*this, data));
}

}  // namespace wexlor
