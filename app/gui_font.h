#pragma once

#include <windows.h>

namespace wexlor {

// The system's default GUI font at a DPI. The stock font is made for the
// system's DPI and serves as it is there; at any other DPI this holds a font
// of the same face sized for that DPI, and deletes it when it goes.
class GuiFont {
 public:
  GuiFont() = default;  // the stock font
  explicit GuiFont(UINT dpi);
  GuiFont(GuiFont&& other) noexcept : created_(other.created_) { other.created_ = nullptr; }
  GuiFont& operator=(GuiFont&& other) noexcept;
  GuiFont(const GuiFont&) = delete;
  GuiFont& operator=(const GuiFont&) = delete;
  ~GuiFont();

  HFONT Handle() const;

 private:
  HFONT created_ = nullptr;  // none where the stock font serves
};

}  // namespace wexlor
