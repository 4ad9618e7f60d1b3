#pragma once

#include <cstddef>
#include <vector>

#include "xml/xml_node.h"

namespace wexlor {

// Reads the heads of start tags (their bytes before the last ">") the way
// the start-tag reader cuts them. One reader serves any number of tags and
// keeps its working room from one to the next.
class TagHeadReader {
 public:
  // The element name into `name`, then each attribute appended to
  // `attributes` in source order, the list growing once to its final size.
  // False when an attribute piece holds no "=", which rejects the tag; the
  // name and the attributes before that piece are kept.
  bool Read(ByteView head, Text& name, AttributeList& attributes);

  // One piece of a head: where it lies, where its first "=" stands (npos
  // when it has none), how many double quotes it holds and whether it holds
  // a zero byte.
  struct Piece {
    ByteView bytes;
    std::size_t equals = ByteView::npos;
    std::size_t quotes = 0;
    bool holdsZero = false;
  };

 private:
  // Cuts `head` into pieces_; false when it has to be rewritten first.
  bool Cut(ByteView head, bool blanksChecked);
  // Cuts `head` into pieces_, rewriting it first when a blank stands beside "=".
  void CutRewritten(ByteView head);

  std::vector<Piece> pieces_;
  Bytes rewritten_;
};

}  // namespace wexlor
