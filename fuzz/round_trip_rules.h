#pragma once

#include "xml/xml_document.h"

namespace wexlor::fuzzing {

// Whether the engine's own rules promise that the text GetXmlText writes for
// `doc` reads back into the same text. They do not for records that only an
// empty-element tag, an odd quote, a CDATA section or splitOutsideQuotes could
// bring in:
// - an element name that is empty or holds a blank, "/", ">" or "<": its end
//   tag, read back without blanks, "/" and ">", no longer matches it (an
//   empty-element tag needed none);
// - a text that is written plain but holds ">" or "<": a ">" from a CDATA
//   section is taken for the end of the start tag, and a "<" behind a lead
//   byte does not make the writer wrap the text but does cut the source;
// - a blank next to "=" in the written tag (an empty attribute name, a name
//   ending in a blank, a value such as "a =b", an element name ending in "="
//   before attributes): the blanks around "=" are removed in eight passes
//   that leave some mixed runs, which the second load then removes;
// - an odd number of double quotes in an attribute name, or in an element
//   name followed by attributes: the quotes that the writer adds no longer
//   pair up, and later spaces stop cutting the tag;
// - a "<" in an attribute name or value, which only splitOutsideQuotes reads.
bool RoundTripsByTheRules(const XmlDocument& doc);

}  // namespace wexlor::fuzzing
