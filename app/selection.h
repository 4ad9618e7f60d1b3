#pragma once

namespace wexlor {

// The radio buttons of the window, named as the controls are.
enum class RadioButton {
  akamai,
  level3,
  auto_,  // "auto" is a keyword
  turo_off,
  turo_on,
};

// The live selection of the window's radio buttons.
class Selection {
 public:
  virtual ~Selection() = default;
  virtual bool IsSelected(RadioButton button) const = 0;
};

}  // namespace wexlor
