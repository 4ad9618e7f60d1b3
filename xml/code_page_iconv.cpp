#include "xml/xml_document.h"

// SCAFFOLD: placeholder bodies until this file is written.
namespace wexlor {
}  // namespace wexlor
