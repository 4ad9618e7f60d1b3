// Writes down everything the XML engine answers for generated documents and
// edit scripts: each document loaded with both load flags, the tables it
// leaves, the written text, path lookups, edits, encoding conversion, CDATA
// shielding, the tag readers, the attribute-list operations and the
// application's check that a file can be rewritten faithfully.
// scripts/differential.sh builds this file against two versions of the
// engine and compares what they write down, document by document.
//
//   engine_transcript FIRST_SEED COUNT   one line per document: seed and hash
//   engine_transcript --dump SEED        everything written down for one seed

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/faithful_rewrite.h"
#include "app/plain_markup.h"
#include "xml/code_page.h"
#include "xml/xml_document.h"

namespace wexlor::differential {
namespace {

// A small generator whose sequence depends on nothing but its seed, so both
// versions see the same documents.
class Rng {
 public:
  // Seed 0 starts from state 1 rather than 0; a xorshift state of 0 would stay 0 forever.
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15u + 1) {}
  // One 64-bit xorshift step: the three shifts, applied in this order, give the sequence both
  // engine versions must see alike.
  std::uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // n must be non-zero, since it is used as a divisor.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&choices)[N]) {
    return choices[Below(N)];
  }

 private:
  std::uint64_t state_;
};

// The marker is drawn from the document's seed instead of the clock, so that
// both versions shield with the same marker.
class SeededMarkerDocument : public XmlDocument {
 public:
  explicit SeededMarkerDocument(std::uint64_t seed) : seed_(seed) {}
  // Each call starts a new generator from the same seed, so every call tries the same candidates
  // in the same order. It tries up to 100 candidates, each "@" followed by `length` (default 5)
  // capital letters, and returns the first one absent from `data`. If all 100 occur in `data`, it
  // returns an empty marker.
  Bytes MakeCdataMarker(ByteView data, std::optional<int> length) override {
    Rng rng(seed_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      Bytes candidate = "@";
      for (int i = 0; i < length.value_or(5); ++i) candidate += static_cast<char>('A' + rng.Below(26));
      if (data.find(candidate) == ByteView::npos) return candidate;
    }
    return {};
  }

 private:
  std::uint64_t seed_;
};

// The first marker SeededMarkerDocument draws, which generated text sometimes
// holds so that the later candidates are drawn too.
Bytes FirstMarker(std::uint64_t seed) {
  Rng rng(seed);
  Bytes marker = "@";
  for (int i = 0; i < 5; ++i) marker += static_cast<char>('A' + rng.Below(26));
  return marker;
}

// Every pool begins with what a document that loads may hold; the entries
// after kSafe... are the hostile ones.
const char* const kNames[] = {"a", "b", "Setting", "Settings", "x", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD",
                              "a.b-1", "n:s", "A", "", "a\tb", "a\n", "a/"};
// Counting from the front, the ten entries from "a" to "A" are the loadable ones.
constexpr std::size_t kSafeNames = 10;
const char* const kValues[] = {
    "1", "true", "x y", "a=b", ">", "&amp;", "", "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0", "\xE2\x82\xAC",
    "\xC3\xA9", "]]>", "C:\\Program Files (x86)\\Origin Games\\", "EnableDownloaderSafeMode", "/", "@",
    "\xF0\x9F\x98\x80", "\xF3\xA0\x80\x81", "\xED\x95\x9C", "\xEF\xBF\xBD",
    "<", "'q'", "\xFF", "\xE4\xB8", "a = b", "x\ty", "\xC0\x80"};
// The entries from "1" through the four multi-byte values make twenty; "<" and everything after it
// are hostile.
constexpr std::size_t kSafeValues = 20;
const char* const kTexts[] = {"", "  ", "\r\n  ", "hello", " two  words ", "&lt;", "\xE4\xB8\xAD\xE6\x96\x87",
                              "\xD6\xD0\xCE\xC4", "]]>", "\t", "=", "\xF0\x9F\x98\x80", "x\"y", "/",
                              "a>b", "\xFF\xFE"};
// The fourteen loadable texts run from "" to "/"; only "a>b" and the two stray bytes follow.
constexpr std::size_t kSafeTexts = 14;
// The single space is listed three times, so a uniform pick gives it 3 chances in 8.
const char* const kSeparators[] = {" ", " ", " ", "  ", "\t", "\r\n", "\n ", " \t"};
// These cover no declaration, a declaration without an encoding, several encodings in either case
// and either quote, spaces around "=", a byte-order mark, and one malformed declaration.
const char* const kDeclarations[] = {
    "",
    "<?xml version=\"1.0\"?>\r\n",
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n",
    "<?xml version=\"1.0\" encoding=\"GBK\"?>",
    "<?xml version='1.0' encoding='utf-8'?>",
    "<?xml encoding = \"utf-8\" ?>",
    "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>",
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    "<?xml utf-8?>",
};

// Half of the documents are written to load; the other half are hostile
// throughout, so that loads fail at every kind of fault.
class DocumentWriter {
 public:
  // The writer takes the caller's generator by reference. Every draw here, the hostile coin first,
  // moves the sequence that Run's lookups and edits continue from.
  DocumentWriter(Rng& rng, std::uint64_t seed)
      : rng_(rng), marker_(FirstMarker(seed)), hostile_(rng.OneIn(2)) {}

  // Below(out.size() + 1) lets a NUL or "<" land anywhere, the very end included. The stray "<a>"
  // or "</a>" goes after the last top-level element.
  Bytes Document() {
    Bytes out = rng_.Pick(kDeclarations);
    if (rng_.OneIn(8)) out += "<!-- note -->";
    const int topLevel = rng_.OneIn(10) ? 2 : 1;
    for (int i = 0; i < topLevel; ++i) Element(out, 0);
    if (rng_.OneIn(4)) out += "\r\n";
    if (hostile_ && rng_.OneIn(10)) out += rng_.OneIn(2) ? "<a>" : "</a>";
    if (hostile_ && rng_.OneIn(10)) out.insert(rng_.Below(out.size() + 1), 1, '\0');
    if (hostile_ && rng_.OneIn(10)) out.insert(rng_.Below(out.size() + 1), "<");
    return out;
  }

 private:
  // A loadable document always draws from the first `safe` entries. A hostile one draws from the
  // whole pool in 1 case of 4, so it still often gets loadable entries.
  template <std::size_t N>
  const char* Pick(const char* const (&pool)[N], std::size_t safe) {
    return hostile_ && rng_.OneIn(4) ? rng_.Pick(pool) : pool[rng_.Below(safe)];
  }

  // Attribute names come only from the first four names. In 1 value of 20 the value is replaced by
  // the first marker followed by ",1.".
  void Attribute(Bytes& out) {
    out += hostile_ && rng_.OneIn(4) ? Bytes(rng_.Pick(kSeparators)) : " ";
    const Bytes name = Pick(kNames, 4);
    Bytes value = Pick(kValues, kSafeValues);
    if (rng_.OneIn(20)) value = marker_ + ",1.";
    // A loadable document draws 0 to 6, which gives cases 0, 1 or the plain name="value" form.
    // Cases 7 to 11 (a mixed blank run, single quotes, no quotes, a bare name, an unclosed quote)
    // are reachable only in hostile documents. For example, a draw of 3 in a loadable document
    // writes the default form.
    switch (rng_.Below(hostile_ ? 12 : 7)) {
      case 0: out += name + " = \"" + value + "\""; break;
      case 1: out += name + "\t=\t\"" + value + "\""; break;
      // A mixed run of blanks leaves one of them beside "=".
      case 7: out += name + " \t= \"" + value + "\""; break;
      case 8: out += name + "='" + value + "'"; break;
      case 9: out += name + "=" + value; break;
      case 10: out += name; break;
      case 11: out += name + "=\"" + value; break;
      default: out += name + "=\"" + value + "\""; break;
    }
  }

  // Cases 5 to 11, 7 chances in 12, write plain text. Case 4 writes nothing in a loadable
  // document. CDATA sections sometimes carry "<b>x</b>", markup that must stay text.
  void Content(Bytes& out) {
    switch (rng_.Below(12)) {
      case 0:
        out += "<![CDATA[" + Bytes(Pick(kTexts, kSafeTexts)) + (rng_.OneIn(3) ? "<b>x</b>" : "") + "]]>";
        break;
      case 1: out += hostile_ ? "<!-- c <x> -->" : "<!-- c -->"; break;
      case 2: out += "<?pi x?>"; break;
      case 3: out += marker_ + "," + std::to_string(rng_.Below(3)) + "."; break;
      case 4: if (hostile_) out += "<![CDATA[unterminated"; break;
      default: out += Pick(kTexts, kSafeTexts); break;
    }
  }

  // An element always self-closes once depth exceeds 5, so nesting never goes deeper than depth 6.
  // Otherwise it self-closes 1 time in 3. The root gets up to 7 children and every other element
  // up to 3. Hostile documents may add a blank after "<", text after "/>", content between
  // children, or a wrong end-tag name.
  void Element(Bytes& out, int depth) {
    const Bytes name = Pick(kNames, kSafeNames);
    out += "<";
    if (hostile_ && rng_.OneIn(10)) out += " ";
    out += name;
    const std::size_t attributes = rng_.Below(4);
    for (std::size_t i = 0; i < attributes; ++i) Attribute(out);
    if (rng_.OneIn(10)) out += rng_.Pick(kSeparators);
    if (rng_.OneIn(3) || depth > 5) {
      out += "/>";
      if (hostile_ && rng_.OneIn(4)) out += rng_.Pick(kTexts);
      return;
    }
    out += ">";
    Content(out);
    const std::size_t children = depth == 0 ? rng_.Below(8) : rng_.Below(4);
    for (std::size_t i = 0; i < children; ++i) {
      if (rng_.OneIn(2)) out += "\r\n  ";
      Element(out, depth + 1);
      if (hostile_ && rng_.OneIn(4)) Content(out);
    }
    out += "</";
    out += hostile_ && rng_.OneIn(10) ? Bytes(rng_.Pick(kNames)) : name;
    if (rng_.OneIn(10)) out += rng_.Pick(kSeparators);
    out += ">";
  }

  // A reference only, so the writer must not outlive the Rng it was given.
  Rng& rng_;
  Bytes marker_;
  bool hostile_;
};

// What is written down: every field with its length, so that no two
// different answers read the same.
class Transcript {
 public:
  // For example, Add("name", "a") appends "name 1:a\n". The length prefix keeps bytes that hold
  // newlines or label-like text from being read as further fields.
  void Add(const char* label, ByteView bytes) {
    text_ += label;
    text_ += ' ';
    text_ += std::to_string(bytes.size());
    text_ += ':';
    text_.append(bytes);
    text_ += '\n';
  }
  // A bool lands here: a true load is written as "loaded 1:1".
  void Add(const char* label, long long number) { Add(label, std::to_string(number)); }

  // Children are written as a comma-terminated list, such as "3,4,". A node without children
  // writes "children 0:".
  void Node(const XmlNode& node) {
    Add("name", node.name);
    Add("text", node.text);
    for (const XmlAttribute& attribute : node.attributes) {
      Add("attribute", attribute.name);
      Add("value", attribute.value);
    }
    Bytes children;
    for (NodeIndex child : node.children) children += std::to_string(child) + ",";
    Add("children", children);
    Add("parent", node.parent);
    Add("index", node.index);
  }

  // Every stored node is dumped, together with the CDATA table, the marker and the deleted
  // indexes. Two versions that write the same text but keep different tables still differ here.
  void Document(const XmlDocument& doc) {
    Add("rootNode", doc.rootNode);
    Add("count", doc.GetNodeCount());
    for (const XmlNode& node : doc.nodes) Node(node);
    for (const Bytes& section : doc.cdataTexts) Add("cdata", section);
    Add("marker", doc.cdataMarker);
    Bytes deleted;
    for (NodeIndex index : doc.deletedNodes) deleted += std::to_string(index) + ",";
    Add("deleted", deleted);
  }

  // 64-bit FNV-1a over the transcript, each char taken as unsigned so bytes above 0x7F hash the
  // same on every platform.
  std::uint64_t Hash() const {
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (char c : text_) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    return hash;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Builds 0 to 3 steps, joined by "/", with a leading "/" 1 time in 10. Index steps range from -1
// to count+1; for example, a count of 5 gives Below(8) - 1, which is -1 to 6. In 1 case of 4 the
// built path is dropped for the path of a node from 0 to count+1, but its draws have already been
// made.
Text RandomPath(Rng& rng, const XmlDocument& doc) {
  const auto count = static_cast<std::size_t>(doc.GetNodeCount());
  const auto anyIndex = [&] { return std::to_string(static_cast<long long>(rng.Below(count + 3)) - 1); };
  Text path;
  const std::size_t steps = rng.Below(4);
  for (std::size_t s = 0; s < steps; ++s) {
    if (s > 0 || rng.OneIn(10)) path += "/";
    switch (rng.Below(7)) {
      case 0: path += "@#" + anyIndex(); break;
      case 1: path += "@" + anyIndex(); break;
      case 2: path += rng.OneIn(2) ? "@" : "@#"; break;
      case 3: path += doc.GetNodeName(static_cast<NodeIndex>(rng.Below(count + 1))); break;
      default: path += rng.OneIn(3) ? "@1" : rng.Pick(kNames); break;
    }
  }
  return rng.OneIn(4) ? doc.GetNodePath(static_cast<NodeIndex>(rng.Below(count + 2))) : path;
}

// Every index from one before the nodes to two past them is queried. AppendNodeXml starts from
// "prefix", so the transcript shows whether it appends or replaces.
void Lookups(Rng& rng, const XmlDocument& doc, Transcript& out) {
  const auto count = static_cast<NodeIndex>(doc.GetNodeCount());
  for (NodeIndex i = -1; i <= count + 1; ++i) {
    out.Add("check", doc.CheckNode(i));
    out.Add("nodeName", doc.GetNodeName(i));
    out.Add("nodePath", doc.GetNodePath(i));
    NodeInfo info;
    out.Add("info", doc.GetNodeInfo(i, info));
    out.Node(info);
    Text appended = "prefix";
    doc.AppendNodeXml(i, appended);
    out.Add("appended", appended);
  }
  for (int k = 0; k < 12; ++k) {
    const Text path = RandomPath(rng, doc);
    out.Add("path", path);
    out.Add("find", doc.FindNodeIndex(path));
    NodeInfo info;
    out.Add("get", doc.GetNode(path, info));
    out.Node(info);
    // The context index spans -1 to count+1, like the checked indexes above.
    const NodeIndex context = static_cast<NodeIndex>(rng.Below(static_cast<std::size_t>(count) + 3)) - 1;
    out.Add("step", doc.ResolvePathStep(context, path));
  }
}

// Up to 9 edits. Indexes are drawn from the current nodes.size() because each edit can change it,
// and they span -1 to size+1. The whole state and the written text are recorded after every edit,
// so a difference is pinned to the edit that made it.
void Edits(Rng& rng, XmlDocument& doc, Transcript& out) {
  const std::size_t edits = rng.Below(10);
  for (std::size_t e = 0; e < edits; ++e) {
    const auto index = [&] { return static_cast<NodeIndex>(rng.Below(doc.nodes.size() + 3)) - 1; };
    switch (rng.Below(6)) {
      case 0: {
        const NodeIndex target = index();
        const Text name = rng.Pick(kNames);
        const Text text = rng.Pick(kTexts);
        const Text attributeName = rng.Pick(kNames);
        const AttributeList attributes = {{attributeName, rng.Pick(kValues)}, {"key", "v"}};
        // The offset ranges from -3 to 3. Each of the four optional arguments is present or absent
        // on its own coin.
        const std::int32_t offset = static_cast<std::int32_t>(rng.Below(7)) - 3;
        const bool withName = rng.OneIn(2);
        const bool withText = rng.OneIn(2);
        const bool withAttributes = rng.OneIn(2);
        const bool withOffset = rng.OneIn(2);
        out.Add("modify", doc.ModifyNode(target, withName ? &name : nullptr, withText ? &text : nullptr,
                                         withAttributes ? &attributes : nullptr,
                                         withOffset ? std::optional<std::int32_t>(offset) : std::nullopt));
        break;
      }
      case 1: {
        const bool newDocument = rng.OneIn(8);
        const NodeIndex parent = index();
        // One insert in 8 passes no parent at all.
        out.Add("insert", doc.InsertNode(newDocument ? std::nullopt : std::optional<NodeIndex>(parent)));
        break;
      }
      case 2: doc.RemoveNode(index()); break;
      case 3: {
        const NodeIndex i = index();
        // MarkDeleted is only called with an index from 1 to nodes.size(); the other edits get the
        // full range.
        if (i >= 1 && static_cast<std::size_t>(i) <= doc.nodes.size()) doc.MarkDeleted(i);
        break;
      }
      // Draws 4 and 5 land here, so 2 edits in 6 edit a fresh two-entry list. The codes include an
      // empty one and "?".
      default: {
        AttributeList list = {{"a", "1"}, {"b", "2"}};
        const char* const codes[] = {"+", "-", "%", ">", "<", "", "?"};
        const char* const texts[] = {"a=1 b=2", "a=\"x y\" b", "a = 1", "a=",
                                     "b=9 c=\"z\"", "", " a=\"1\"\t"};
        Text attributeText = rng.Pick(texts);
        doc.EditAttributeList(0, list, rng.Pick(codes), attributeText);
        out.Add("attributeText", attributeText);
        for (const XmlAttribute& attribute : list) out.Add("listed", attribute.name + "=" + attribute.value);
        break;
      }
    }
    out.Document(doc);
    out.Add("written", doc.GetXmlText());
  }
}

// Encodes without any range check, so surrogate values come out as ordinary three-byte sequences.
// For example, 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(Bytes& out, char32_t character) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

// Characters from the whole range, surrogates and the tag characters
// included, mixed with stray and cut-off bytes: over many seeds every
// character of the basic plane is converted several times.
Bytes RandomUtf8(Rng& rng) {
  Bytes out;
  for (int i = 0; i < 24; ++i) {
    // Each of the 24 pieces is one of eight kinds. One in 8 is printable ASCII from 0x20 to 0x7F,
    // one a lone byte from 0x80 to 0xFF, one a supplementary character, one from the 0xE0000
    // block, and one a cut-off sequence. The remaining 3 in 8 come from 0x80 to 0xFFFF.
    switch (rng.Below(8)) {
      case 0: out += static_cast<char>(0x20 + rng.Below(0x60)); break;
      case 1: out += static_cast<char>(0x80 + rng.Below(0x80)); break;
      case 2: AppendUtf8(out, static_cast<char32_t>(0x10000 + rng.Below(0x100000))); break;
      case 3: AppendUtf8(out, static_cast<char32_t>(0xE0000 + rng.Below(0x80))); break;
      case 4: {
        Bytes cut;
        AppendUtf8(cut, static_cast<char32_t>(0x800 + rng.Below(0xF800)));
        // Characters from 0x800 to 0xFFFF always take three bytes, so keeping 1 or 2 always leaves
        // an incomplete sequence.
        out += cut.substr(0, 1 + rng.Below(2));
        break;
      }
      default: AppendUtf8(out, static_cast<char32_t>(0x80 + rng.Below(0xFF80))); break;
    }
  }
  return out;
}

// The stages and readers on their own, on the raw document.
void Stages(std::uint64_t seed, const Bytes& document, Transcript& out) {
  SeededMarkerDocument doc(seed);
  for (bool force : {false, true}) {
    // Each pass converts its own copy, so the forced pass does not see the unforced result.
    Bytes data = document;
    out.Add("convert", doc.ConvertEncoding(data, force));
    out.Add("converted", data);
  }
  out.Add("toGbk", ConvertCodePage(document, kUtf8CodePage, kGbkCodePage));
  // A fresh generator from the seed makes these inputs independent of how many draws Run's lookups
  // and edits used.
  Rng rng(seed);
  const Bytes characters = RandomUtf8(rng);
  out.Add("charactersToGbk", ConvertCodePage(characters, kUtf8CodePage, kGbkCodePage));
  // The utf-8 declaration makes the random characters go through ConvertEncoding as a declared
  // document.
  Bytes declared = "<?xml encoding=\"utf-8\"?>" + characters;
  out.Add("convertCharacters", doc.ConvertEncoding(declared, false));
  out.Add("convertedCharacters", declared);
  out.Add("toUtf8", ConvertCodePage(document, kGbkCodePage, kUtf8CodePage));
  const std::optional<std::size_t> plain = CountPlainElements(document);
  // -1 stands for no count.
  out.Add("plain", plain ? static_cast<long long>(*plain) : -1);
  // Short tags from the few bytes that decide how a tag is cut.
  constexpr ByteView kTagBytes = "ab  ==\"\"/\t\n\r";
  // Each of the 16 heads has 0 to 13 bytes. Space appears twice in kTagBytes, so it is drawn twice
  // as often. Each head is tried as a self-closing tag, as a start tag with content, and inside
  // content, each in a fresh document.
  for (int k = 0; k < 16; ++k) {
    Bytes head;
    const std::size_t length = rng.Below(14);
    for (std::size_t i = 0; i < length; ++i) head += kTagBytes[rng.Below(kTagBytes.size())];
    for (const Bytes& tag : {"<" + head + "/>", "<" + head + ">t</a>", "<a>" + head + "</a>"}) {
      const std::optional<std::size_t> tagPlain = CountPlainElements(tag);
      out.Add("plainTag", tagPlain ? static_cast<long long>(*tagPlain) : -1);
      SeededMarkerDocument tagDocument(seed);
      out.Add("tagLoaded", tagDocument.LoadFromBytes(tag));
      out.Document(tagDocument);
    }
  }

  // The pieces are split from the shielded copy. Each piece is then restored, read as an end tag,
  // and read twice as a start tag.
  Bytes shielded = document;
  out.Add("shield", doc.ShieldCdata(shielded));
  out.Add("shielded", shielded);
  std::vector<ByteView> pieces;
  doc.SplitOutsideQuotes(shielded, "<", pieces);
  out.Add("pieces", static_cast<long long>(pieces.size()));
  for (ByteView piece : pieces) {
    out.Add("restored", doc.RestoreCdata(piece));
    Text endName;
    doc.ReadEndTagName(piece, endName);
    out.Add("endName", endName);
    // The start tag is read from just past the piece's last '>', or from 0 when the piece has
    // none.
    const std::size_t gt = piece.rfind('>');
    for (bool hasContent : {false, true}) {
      NodeInfo record;
      out.Add("startTag", doc.ReadStartTag(piece, piece.size(), gt == ByteView::npos ? 0 : gt + 1, record,
                                           hasContent));
      out.Node(record);
    }
  }
  // The two-byte delimiter is split on the unshielded document.
  doc.SplitOutsideQuotes(document, "<<", pieces);
  out.Add("twoByteDelimiter", static_cast<long long>(pieces.size()));
}

// One document per seed is loaded four ways, every force and split pair. Lookups and edits share
// `rng`, so they continue its sequence in that fixed order. The faithful check is written only for
// unsplit loads, and CanRewriteFaithfully is called only when the load succeeded.
Transcript Run(std::uint64_t seed) {
  Rng rng(seed);
  const Bytes document = DocumentWriter(rng, seed).Document();
  Transcript out;
  out.Add("document", document);
  for (bool force : {false, true}) {
    for (bool split : {false, true}) {
      SeededMarkerDocument doc(seed);
      const bool loaded = doc.LoadFromBytes(document, force, split);
      out.Add("loaded", loaded);
      out.Document(doc);
      out.Add("written", doc.GetXmlText());
      if (!split) out.Add("faithful", loaded && CanRewriteFaithfully(doc, document, force));
      Lookups(rng, doc, out);
      Edits(rng, doc, out);
    }
  }
  Stages(seed, document, out);
  return out;
}

}  // namespace
}  // namespace wexlor::differential

int main(int argc, char** argv) {
  using namespace wexlor::differential;
  // "--dump SEED" is checked first; any other pair of arguments is read as FIRST_SEED COUNT.
  if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
    const Transcript transcript = Run(std::strtoull(argv[2], nullptr, 10));
    std::fwrite(transcript.Text().data(), 1, transcript.Text().size(), stdout);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FIRST_SEED COUNT | --dump SEED\n", argv[0]);
    return 2;
  }
  const std::uint64_t first = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t count = std::strtoull(argv[2], nullptr, 10);
  // For example, "7 3" runs seeds 7, 8 and 9.
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    // Zero-padded to 16 hex digits, so every line has the same width.
    std::printf("%llu %016llx\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(Run(seed).Hash()));
  }
  return 0;
}
