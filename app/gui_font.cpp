#include "app/gui_font.h"

#include <utility>

#include "app/window_dpi.h"

namespace wexlor {
namespace {

HFONT StockFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

GuiFont::GuiFont(UINT dpi) {
  const UINT systemDpi = SystemDpi();
  if (dpi == systemDpi) return;
  LOGFONTW font{};
  if (!GetObjectW(StockFont(), sizeof(font), &font)) return;
  font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi));
  font.lfWidth = 0;
  created_ = CreateFontIndirectW(&font);
}

GuiFont& GuiFont::operator=(GuiFont&& other) noexcept {
  std::swap(created_, other.created_);
  return *this;
}

GuiFont::~GuiFont() {
  if (created_) DeleteObject(created_);
}

HFONT GuiFont::Handle() const {
  // A font that could not be created leaves the stock one: too small or too
  // large for the layout, but readable.
  return created_ ? created_ : StockFont();
}

}  // namespace wexlor
