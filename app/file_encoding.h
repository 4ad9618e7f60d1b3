#pragma once

#include <optional>

#include "xml/text.h"

namespace wexlor {

// The part of an XML file to load, and how.
struct LoadableContent {
  // The file without a UTF-8 byte-order mark: the engine would take the mark
  // for text before the first tag, and the written file must not carry it.
  ByteView content;
  // The content is UTF-8 and must be loaded with forceUtf8, so that it is
  // converted to code page 936 however its declaration is spelled.
  bool utf8;
};

// Decides the real encoding of an XML file, as an XML reader would: a
// byte-order mark first, then the encoding name of the XML declaration (any
// letter case, single or double quotes, other pseudo-attributes around it),
// and without a name the XML default, UTF-8, when the bytes are valid UTF-8
// beyond ASCII. Anything else without a name is what a program of this
// system wrote in its ANSI code page: taken as code page 936 where that is
// the system's code page, and refused elsewhere, where writing it back under
// the gb2312 declaration would turn its characters into others.
// "utf-8" and "utf8" are UTF-8; the GB2312, GBK and GB18030 names (with their
// registered aliases) are loaded as they are, as code page 936.
//
// Nothing when the engine would misread the file: a UTF-16 byte-order mark;
// a non-ASCII byte under any other encoding name, under a declaration that
// cannot be read, or under a name that contradicts a UTF-8 byte-order mark;
// or, in a file loaded as it is, bytes that are not code page 936 text (a
// GB18030 four-byte character among them: written back under the gb2312
// declaration it would no longer mean what it did). Pure ASCII reads the same
// under every name and is loaded as it is.
std::optional<LoadableContent> DecideFileEncoding(ByteView file, unsigned ansiCodePage);

}  // namespace wexlor
