#pragma once

#include <string>

#include "xml/text.h"

// A check of Apply's first step against an independent reader, pugixml, for
// the native unit tests and the fuzz target alike.
namespace wexlor::testing {

// What pugixml finds changed in `written`, the file that switching the safe
// download mode setting to `value` wrote in place of `original`; empty when
// both hold the same elements, attributes, texts, comments and processing
// instructions, but for the attributes of one child of the document element
// that had an attribute valued "EnableDownloaderSafeMode" and now has
// exactly type="1", value=`value`, key="EnableDownloaderSafeMode". Text made
// only of blanks is left out: the written form drops it by design.
//
// `original` is decoded from the encoding that its byte-order mark or its
// declaration names, and without either as UTF-8 when it is valid UTF-8 and
// as code page 936 otherwise; `written` from code page 936, as Windows reads
// its gb2312 declaration. A file that cannot be decoded or parsed so is a
// difference.
std::string DifferenceSeenByPugixml(ByteView original, ByteView written, ByteView value);

// Runs the safe download mode step on `file` in an in-memory host with safe
// download mode off selected, and says what went wrong: more than one write,
// a success message without a write or a write without one, or a written
// file that DifferenceSeenByPugixml tells apart. Empty when nothing did.
std::string CheckSafeModeStepWithPugixml(ByteView file);

}  // namespace wexlor::testing
