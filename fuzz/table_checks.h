#pragma once

#include "xml/xml_document.h"

namespace wexlor::fuzzing {

// What a failed load leaves: nothing at all.
void RequireEmptyDocument(const XmlDocument& doc);

// What a successful load leaves: elements numbered as they close, each child
// listed once, by the parent it names, and the document element last.
void RequireLoadedTable(const XmlDocument& doc);

// What holds after any edit: every record at its own position, the document
// element where it was, and CheckNode agreeing with the table and deletedNodes.
void RequireConsistentTable(const XmlDocument& doc, NodeIndex expectedRoot);

// The paths GetNodePath builds lead back to their elements through
// FindNodeIndex and GetNode. On a loaded table exactly the elements under the
// document element have a path, and "Settings/@#k"-style paths reach any k.
void RequirePathsLeadBack(const XmlDocument& doc, bool loaded);

// A text the serialiser wrote loads again into a sound table, or fails
// cleanly where the rules allow it; with `byteForByte` it must load and be
// written back exactly.
void RequireWrittenTextReloads(const Text& text, bool byteForByte);

}  // namespace wexlor::fuzzing
