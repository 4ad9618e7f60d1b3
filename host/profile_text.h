#pragma once

#include <optional>

#include "xml/text.h"

namespace wexlor {

// The whole new text of a profile (INI) file in which `key` is set to `value`
// in every section named `section`, or removed from all of them when there is
// no value. `file` is the whole current file, empty for a missing one. Every
// byte outside the lines of the key stays as it was: other sections and keys,
// comments, blank lines, spacing and line breaks. Removing a key the file does
// not hold gives the file unchanged, and so does setting the value that every
// entry of the key holds already, the first section's included.
//
// The file is read as Windows' profile functions read it (Microsoft's
// documentation, behaviour measured on Windows and published with its tests,
// and Wine's reader where Windows' is not known):
// - A line ends at CR LF, LF or a lone CR. Blanks are space, tab and vertical
//   tab.
// - A line whose first non-blank is '[' starts a section, even without a
//   closing ']'. The name runs to the first ']' or the end of the line, blanks
//   trimmed from both ends; what follows the ']' is ignored.
// - A line whose first non-blank is ';' is a comment, a blank line is
//   nothing, and lines before the first section belong to no section.
// - Any other line is an entry: its key runs to the first '=', blanks trimmed
//   from both ends. A line without '=' is a key without a value, as Wine
//   reads it; Windows does not document it, so such a line of the key is
//   treated as one of its lines: set or removed with the others.
// - Section and key names are compared without regard to ASCII letter case.
//
// The profile functions read the first section of a name and the first entry
// of the key in it, while other readers may take the last, so every entry of
// the key in every section of the name gets the value or goes. When the first
// section of the name lacks the key, a set adds it there: after the section's
// last entry, before the comments and blank lines that follow it, where
// Windows puts a new entry; right after the section line when there is no
// entry. A missing section is appended at the end of the file as
// "[section]\r\nkey=value\r\n". A set replaces only the value: the key as
// written, the blanks around '=' and those after the value stay. New lines
// end in CR LF; a last line without a line break gets one before anything is
// added after it.
//
// Encodings:
// - A file that starts with the UTF-16LE byte-order mark is read and written
//   as UTF-16LE and keeps the mark: in such a file the profile functions read
//   and write Unicode.
// - A UTF-8 byte-order mark stays and is not part of the first line. Windows'
//   own reader takes it as part of that line, which hides a section started
//   there from it; the section is still the one the user wrote, and the client
//   need not read the file that way.
// - Any other file is edited byte by byte, whatever its code page: the names
//   compared are ASCII, a byte of 0x80 or above never belongs to a name equal
//   to one of them, and '=', ';', blanks and line breaks lie below 0x40, where
//   no double-byte ANSI code page of Windows has the second byte of a
//   character.
//
// Nothing, and so no write, when the file cannot be edited without misreading
// it, or when what is asked for cannot be written as asked:
// - a UTF-16LE file with an odd number of bytes after its mark: it ends in
//   half a character, so it is not whole;
// - a UTF-16 big-endian byte-order mark: Windows reads such a file as 8-bit
//   text and finds no entry in it, and lines added as 8-bit text would break
//   it for every other reader;
// - a zero byte in an 8-bit file or a zero character in a UTF-16LE file: not
//   text the profile functions read as its bytes show (UTF-16 without its
//   mark, UTF-32, a damaged file);
// - a name that is not printable ASCII without blanks, '[', ']', '=' and ';',
//   or a value that is not printable ASCII: either would change how the line
//   reads, or would need a conversion for a UTF-16 file.
std::optional<Bytes> SetProfileEntry(ByteView file, ByteView section, ByteView key,
                                     const std::optional<Text>& value);

}  // namespace wexlor
