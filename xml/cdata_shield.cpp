#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "xml/xml_document.h"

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

}  // namespace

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
  const Bytes marker = MakeCdataMarker(data);
  // Without a marker the sections could not be referred to, and their content
  // would be lost.
  if (marker.empty()) return -1;

  std::size_t opener = data.find(kCdataOpener);
  // Most files hold no section: they are left as they are, without a copy.
  if (opener == Bytes::npos) {
    cdataMarker = marker;
    return 0;
  }

  const std::size_t storedBefore = cdataTexts.size();
  Bytes shielded;
  shielded.reserve(data.size());
  std::size_t copiedUpTo = 0;
  while (opener != Bytes::npos) {
    const std::size_t contentStart = opener + kCdataOpener.size();
    const std::size_t closer = data.find(kCdataCloser, contentStart);
    // An unterminated section cannot be read faithfully; the caller must not
    // go on to rewrite such a file.
    if (closer == Bytes::npos) {
      cdataTexts.resize(storedBefore);
      return -1;
    }
    cdataTexts.push_back(data.substr(contentStart, closer - contentStart));
    shielded.append(data, copiedUpTo, opener - copiedUpTo);
    shielded += marker;
    shielded += ',';
    shielded += std::to_string(cdataTexts.size() - storedBefore);
    shielded += '.';
    copiedUpTo = closer + kCdataCloser.size();
    opener = data.find(kCdataOpener, copiedUpTo);
  }
  shielded.append(data, copiedUpTo);
  data = std::move(shielded);
  cdataMarker = marker;
  return static_cast<int>(cdataTexts.size() - storedBefore);
}

Text XmlDocument::RestoreCdata(ByteView data) const {
  if (cdataMarker.empty()) return ToText(data);
  const std::size_t markerPos = data.find(cdataMarker);
  if (markerPos == ByteView::npos) return ToText(data);
  const std::size_t stop = data.find('.', markerPos);
  // The number follows the marker and its comma.
  const std::size_t numberStart = markerPos + cdataMarker.size() + 1;
  const ByteView digits = stop == ByteView::npos || stop < numberStart
                              ? ByteView()
                              : data.substr(numberStart, stop - numberStart);
  const std::size_t number = ReadReferenceNumber(digits, cdataTexts.size());
  if (number == 0) return ToText(data);
  return ToText(cdataTexts[number - 1]);
}

}  // namespace wexlor
