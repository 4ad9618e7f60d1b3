#pragma once

#include <set>
#include <vector>

#include "app/selection.h"

namespace wexlor::testing {

// A fixed selection that remembers which buttons were asked about, in order.
class FakeSelection final : public Selection {
 public:
  explicit FakeSelection(std::set<RadioButton> selected) : selected_(std::move(selected)) {}

  bool IsSelected(RadioButton button) const override {
    asked.push_back(button);
    return selected_.count(button) != 0;
  }

  mutable std::vector<RadioButton> asked;

 private:
  std::set<RadioButton> selected_;
};

}  // namespace wexlor::testing
