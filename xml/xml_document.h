#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "xml/deleted_node_list.h"
#include "xml/xml_node.h"

namespace wexlor {

// One XML document held as a flat table of element records addressed by
// NodeIndex (position in `nodes`, counted from 1). Elements are numbered in the
// order in which they close, so the document element has the highest number.
// Every read hands out a copy; every write stores copies of what it is given.
//
// The operations are virtual and declared in their fixed slot order; the
// destructor is declared after them so that it does not take a slot ahead of them.
class XmlDocument {
 public:
  XmlDocument() = default;
  XmlDocument(const XmlDocument&) = default;
  XmlDocument& operator=(const XmlDocument&) = default;
  XmlDocument(XmlDocument&&) = default;
  XmlDocument& operator=(XmlDocument&&) = default;

  virtual void Destroy();                                     // slot 0
  virtual std::unique_ptr<XmlDocument> Clone() const;         // slot 1
  virtual Text GetXmlText() const;                            // slot 2
  virtual void AppendNodeXml(NodeIndex node, Text& output) const;  // slot 3
  virtual bool LoadFromBytes(ByteView data, std::optional<bool> forceUtf8 = std::nullopt,
                             std::optional<bool> splitOutsideQuotes = std::nullopt);  // slot 4
  virtual void Clear();                                       // slot 5
  virtual int CheckNode(NodeIndex i) const;                   // slot 6
  virtual bool GetNodeInfo(NodeIndex i, NodeInfo& info) const;  // slot 7
  virtual void RemoveNode(NodeIndex i);                       // slot 8
  virtual void MarkDeleted(NodeIndex i);                      // slot 9
  virtual bool ModifyNode(NodeIndex i, const Text* name, const Text* text,
                          const AttributeList* attributes,
                          std::optional<std::int32_t> offset);  // slot 10
  virtual NodeIndex InsertNode(std::optional<NodeIndex> parent);  // slot 11
  virtual NodeIndex FindNodeIndex(const Text& path) const;    // slot 12
  virtual Text GetNodePath(NodeIndex i) const;                // slot 13
  virtual bool GetNode(const Text& path, NodeInfo& info) const;  // slot 14
  virtual void EditAttributeList(int unused, AttributeList& list, const Text& code,
                                 Text& attributeText) const;  // slot 15
  virtual NodeIndex ResolvePathStep(NodeIndex context, const Text& step) const;  // slot 16
  virtual Text GetNodeName(NodeIndex i) const;                // slot 17
  virtual int ShieldCdata(Bytes& data);                       // slot 18
  virtual bool ParseXml(ByteView data, bool splitOutsideQuotes);  // slot 19
  virtual void SplitOutsideQuotes(ByteView data, ByteView delimiter,
                                  std::vector<ByteView>& pieces) const;  // slot 20
  virtual bool ReadEndTagName(ByteView piece, Text& name) const;  // slot 21
  virtual int ReadStartTag(ByteView piece, std::size_t pieceLength, std::size_t gtPosition,
                           NodeInfo& record, bool hasContent) const;  // slot 22
  virtual Bytes MakeCdataMarker(ByteView data, std::optional<int> length = std::nullopt);  // slot 23
  virtual Text RestoreCdata(ByteView data) const;             // slot 24
  virtual bool ConvertEncoding(Bytes& data, bool forceUtf8) const;  // slot 25
  virtual int GetNodeCount() const;                           // slot 26

  virtual ~XmlDocument() = default;

  std::vector<XmlNode> nodes;    // position k (from 1) holds element k
  std::vector<Bytes> cdataTexts;  // entry n (from 1) is the n-th CDATA section's content
  Bytes cdataMarker;
  NodeIndex rootNode = 0;
  DeletedNodeList deletedNodes;
};

}  // namespace wexlor
