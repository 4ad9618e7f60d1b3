#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xml/byte_routines.h"
#include "xml/code_page.h"
#include "xml/load_stages.h"
#include "xml/reading_back.h"
#include "xml/tag_head.h"

namespace wexlor {
namespace {

constexpr bool IsDroppedFromEndTagName(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// Whether the name that ReadEndTagName reads from `piece` is `name`, found
// without building that name.
bool EndTagSpells(ByteView piece, ByteView name) {
  std::size_t matched = 0;
  for (char c : UpToFirstZero(piece)) {
    if (IsDroppedFromEndTagName(c)) continue;
    if (matched == name.size() || name[matched] != c) return false;
    ++matched;
  }
  return matched == name.size();
}

// The most elements the text can complete: each is opened by a tag of its
// own and completed by an end tag or as an empty-element tag. Reserving that
// many records up front spares moving every record each time the table grows,
// and never reserves more than a successful load would hold.
std::size_t MostCompletedElements(ByteView data) {
  std::size_t openingTags = 0;
  std::size_t endTags = 0;
  for (std::size_t lessThan = data.find('<'); lessThan != ByteView::npos;
       lessThan = data.find('<', lessThan + 1)) {
    const char next = lessThan + 1 < data.size() ? data[lessThan + 1] : '\0';
    if (next == '/') {
      ++endTags;
    } else if (next != '?' && next != '!') {
      ++openingTags;
    }
  }
  std::size_t emptyElementTags = 0;
  for (std::size_t slash = data.find("/>"); slash != ByteView::npos; slash = data.find("/>", slash + 2)) {
    ++emptyElementTags;
  }
  return std::min(openingTags, endTags + emptyElementTags);
}

// The NodeIndex that the next completed element gets, or 0 when a NodeIndex
// can no longer hold it.
NodeIndex NextNodeIndex(std::size_t storedCount) {
  if (storedCount >= static_cast<std::size_t>(std::numeric_limits<NodeIndex>::max())) return 0;
  return static_cast<NodeIndex>(storedCount + 1);
}

// An element whose end tag is still due: the piece its start tag begins,
// which has been found readable, and where its children begin among the
// children of all open elements. Only the innermost open element's record is
// kept as it was read; another one is read again from its piece when it
// completes, so that a deep document holds one small entry per level instead
// of a record.
struct OpenElement {
  ByteView piece;
  std::size_t firstChild;
};

// Where the parser stores what it completes: the document's own table.
class BuildingTable {
 public:
  explicit BuildingTable(std::vector<XmlNode>& nodes) : nodes_(nodes) {}
  void Reserve(std::size_t count) { nodes_.reserve(count); }
  std::size_t Size() const { return nodes_.size(); }
  // An empty record for the next completed element, or the one given.
  XmlNode& Add() { return nodes_.emplace_back(); }
  void Add(XmlNode&& record) { nodes_.push_back(std::move(record)); }
  XmlNode& Last() { return nodes_.back(); }
  void SetParent(NodeIndex child, NodeIndex parent) {
    nodes_[static_cast<std::size_t>(child) - 1].parent = parent;
  }
  bool LastIsComplete() const { return true; }
  // Empties a record that is to be read and stored: a fresh one, so that its
  // lists are allocated at the size they will keep.
  static void Empty(XmlNode& record) { record = XmlNode(); }

 private:
  std::vector<XmlNode>& nodes_;
};

// Instead of storing them, holds each completed record against the record of
// the same position in an existing table and keeps only the latest, so that
// a second reading of a document costs no table of its own. A record's
// parent is only known when the parent completes, and is compared then.
class ComparingTable {
 public:
  explicit ComparingTable(const std::vector<XmlNode>& expected) : expected_(expected) {
    for (const XmlNode& node : expected) parentsExpected_ += node.parent != 0 ? 1 : 0;
  }
  void Reserve(std::size_t) {}
  std::size_t Size() const { return count_; }
  XmlNode& Add() {
    ++count_;
    Empty(last_);
    return last_;
  }
  // The record given swaps places with the latest, so that both keep their
  // room from one element to the next.
  void Add(XmlNode&& record) {
    ++count_;
    std::swap(last_, record);
  }
  XmlNode& Last() { return last_; }
  void SetParent(NodeIndex child, NodeIndex parent) {
    ++parentsSet_;
    sameParents_ = sameParents_ && expected_[static_cast<std::size_t>(child) - 1].parent == parent;
  }
  bool LastIsComplete() const {
    if (count_ > expected_.size()) return false;
    const XmlNode& expected = expected_[count_ - 1];
    return sameParents_ && last_.index == expected.index && last_.name == expected.name &&
           last_.text == expected.text && last_.attributes == expected.attributes &&
           last_.children == expected.children;
  }
  // Every record read, and those and only those with a parent given one.
  bool MatchesAll() const {
    return sameParents_ && count_ == expected_.size() && parentsSet_ == parentsExpected_;
  }
  static void Empty(XmlNode& record) {
    record.name.clear();
    record.text.clear();
    record.attributes.clear();
    record.children.clear();
  }

 private:
  const std::vector<XmlNode>& expected_;
  XmlNode last_;
  std::size_t count_ = 0;
  std::size_t parentsExpected_ = 0;
  std::size_t parentsSet_ = 0;
  bool sameParents_ = true;
};

// Reads the elements of the prepared text `data` into `table`, cutting it as
// ParseXml does; false when the text cannot be read. `doc` holds the CDATA
// sections the text refers to and cuts the text outside quotes when asked.
template <typename Table>
bool ReadElements(const XmlDocument& doc, ByteView data, bool splitOutsideQuotes, Table& table) {
  // A deque grows without moving what it holds, so a deep document never
  // holds its open elements twice.
  std::deque<OpenElement> openElements;
  // The children completed so far of every open element, the innermost
  // element's last.
  std::vector<NodeIndex> openChildren;
  TagHeadReader headReader;
  // The record of the innermost open element while nothing has opened
  // inside it since: most elements are leaves, read once.
  XmlNode innermost;
  bool innermostIsRead = false;
  table.Reserve(MostCompletedElements(data));

  // Reads the element that `piece` opens into the empty `record`.
  const auto readElement = [&](ByteView piece, std::size_t gt, bool hasContent, XmlNode& record) {
    if (!headReader.Read(piece.substr(0, gt), record.name, record.attributes)) return false;
    if (hasContent) {
      const ByteView text = RestoredText(doc, piece.substr(gt + 1));
      if (!IsWhitespaceOnly(text)) record.text.assign(text);
    }
    return true;
  };

  // Numbers the record just stored, links the children completed since
  // `firstChild` to it, and lists it among the children of the element that
  // is now innermost.
  const auto complete = [&](std::size_t firstChild) {
    XmlNode& record = table.Last();
    const auto completed = static_cast<NodeIndex>(table.Size());
    record.index = completed;
    const auto children = openChildren.begin() + static_cast<std::ptrdiff_t>(firstChild);
    record.children.assign(children, openChildren.end());
    openChildren.erase(children, openChildren.end());
    for (NodeIndex child : record.children) table.SetParent(child, completed);
    if (!openElements.empty()) openChildren.push_back(completed);
    return table.LastIsComplete();
  };

  // Reads one piece of the text; false when the text cannot be read.
  const auto readPiece = [&](ByteView piece) {
    if (IsWhitespaceOnly(piece)) return true;
    if (piece.front() == '?' || piece.front() == '!') return true;
    const std::size_t gt = FindLastByte(piece, '>');
    if (gt == ByteView::npos) return false;
    const bool slashBeforeGt = gt > 0 && piece[gt - 1] == '/';

    if (piece.front() == '/') {
      if (slashBeforeGt || openElements.empty()) return false;
      const OpenElement element = openElements.back();
      openElements.pop_back();
      if (NextNodeIndex(table.Size()) == 0) return false;
      if (innermostIsRead) {
        table.Add(std::move(innermost));
      } else if (!readElement(element.piece, FindLastByte(element.piece, '>'), true, table.Add())) {
        return false;
      }
      innermostIsRead = false;
      return complete(element.firstChild) && EndTagSpells(piece, table.Last().name);
    }
    if (slashBeforeGt) {
      if (NextNodeIndex(table.Size()) == 0) return false;
      return readElement(piece, gt, false, table.Add()) && complete(openChildren.size());
    }
    Table::Empty(innermost);
    if (!readElement(piece, gt, true, innermost)) return false;
    innermostIsRead = true;
    openElements.push_back({piece, openChildren.size()});
    return true;
  };

  if (splitOutsideQuotes) {
    std::vector<ByteView> pieces;
    doc.SplitOutsideQuotes(data, "<", pieces);
    return std::all_of(pieces.begin(), pieces.end(), readPiece);
  }
  // Each piece is read as soon as it is cut, so no list of pieces is built.
  for (std::size_t pieceStart = 0;;) {
    const std::size_t lessThan = data.find('<', pieceStart);
    const std::size_t pieceLength = lessThan == ByteView::npos ? ByteView::npos : lessThan - pieceStart;
    if (!readPiece(data.substr(pieceStart, pieceLength))) return false;
    if (lessThan == ByteView::npos) return true;
    pieceStart = lessThan + 1;
  }
}

// The text a load parses: `data` converted when it reads as UTF-8, with its
// CDATA sections shielded into `doc`. The caller's bytes are read where they
// lie and copied into `prepared` only by a stage that changes them: ASCII
// converts to itself, and most files hold no CDATA section. Nothing when the
// sections cannot be shielded.
std::optional<ByteView> PrepareText(XmlDocument& doc, ByteView data, bool forceUtf8, Bytes& prepared) {
  ByteView text = data;
  if (ReadsAsUtf8(data, forceUtf8)) {
    text = UpToFirstZero(data);
    if (FindHighByte(text) != ByteView::npos) {
      prepared.assign(text);
      ConvertUtf8ToGbk(prepared);
      text = prepared;
    }
  }
  Bytes shielded;
  const int sections = ShieldCdataInto(doc, text, shielded);
  if (sections < 0) return std::nullopt;
  if (sections > 0) {
    prepared = std::move(shielded);
    text = prepared;
  }
  return text;
}

}  // namespace

bool XmlDocument::LoadFromBytes(ByteView data, std::optional<bool> forceUtf8,
                                std::optional<bool> splitOutsideQuotes) {
  Clear();
  Bytes prepared;
  const std::optional<ByteView> text = PrepareText(*this, data, forceUtf8.value_or(false), prepared);
  if (!text) {
    Clear();
    return false;
  }
  return ParseXml(*text, splitOutsideQuotes.value_or(false));
}

bool XmlDocument::ParseXml(ByteView data, bool splitOutsideQuotes) {
  BuildingTable table(nodes);
  if (!ReadElements(*this, data, splitOutsideQuotes, table)) {
    Clear();
    return false;
  }
  rootNode = static_cast<NodeIndex>(nodes.size());
  return true;
}

bool LoadsSameElements(ByteView data, const XmlDocument& expected) {
  // Holds the CDATA sections of `data`, which its elements' texts come from.
  XmlDocument sections;
  Bytes prepared;
  const std::optional<ByteView> text = PrepareText(sections, data, false, prepared);
  ComparingTable table(expected.nodes);
  return text && ReadElements(sections, *text, false, table) && table.MatchesAll();
}

void XmlDocument::SplitOutsideQuotes(ByteView data, ByteView delimiter,
                                     std::vector<ByteView>& pieces) const {
  pieces.clear();
  if (delimiter.size() != 1) {
    pieces.push_back(data);
    return;
  }
  bool outsideQuotes = true;
  std::size_t pieceStart = 0;
  for (std::size_t pos = 0; pos < data.size(); ++pos) {
    if (data[pos] == '"') outsideQuotes = !outsideQuotes;
    if (data[pos] == delimiter.front() && outsideQuotes) {
      pieces.push_back(data.substr(pieceStart, pos - pieceStart));
      pieceStart = pos + 1;
    }
  }
  pieces.push_back(data.substr(pieceStart));
}

bool XmlDocument::ReadEndTagName(ByteView piece, Text& name) const {
  // The runs between dropped bytes are copied into the caller's text, whose
  // room is reused from tag to tag.
  const ByteView bytes = UpToFirstZero(piece);
  name.clear();
  std::size_t runStart = 0;
  for (std::size_t pos = 0; pos <= bytes.size(); ++pos) {
    if (pos < bytes.size() && !IsDroppedFromEndTagName(bytes[pos])) continue;
    if (pos > runStart) name.append(bytes.substr(runStart, pos - runStart));
    runStart = pos + 1;
  }
  return true;
}

}  // namespace wexlor
