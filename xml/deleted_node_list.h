#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>

#include "xml/xml_node.h"

namespace wexlor {

// Deleted positions in the order they were deleted, with a count per position
// so that membership is answered without scanning the list. An index may be
// listed more than once.
class DeletedNodeList {
 public:
  void PushBack(NodeIndex index) {
    order_.push_back(index);
    ++counts_[index];
  }

  NodeIndex PopFront() {
    NodeIndex index = order_.front();
    order_.pop_front();
    if (--counts_[index] == 0) counts_.erase(index);
    return index;
  }

  // Every lookup of a node asks this; most documents have nothing deleted,
  // and an empty map would still hash the index.
  bool Contains(NodeIndex index) const { return !counts_.empty() && counts_.count(index) != 0; }
  bool empty() const { return order_.empty(); }
  std::size_t size() const { return order_.size(); }
  void clear() {
    order_.clear();
    counts_.clear();
  }

  // Entry n of the list, counted from 1.
  NodeIndex At(std::size_t n) const { return order_.at(n - 1); }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }

 private:
  std::deque<NodeIndex> order_;
  std::unordered_map<NodeIndex, std::size_t> counts_;
};

}  // namespace wexlor
