#pragma once

#include <QString>

#include "base/core/zglobal.h"

class QXmlStreamReader;
class ZDataPack;

// What an XML 1.0 document can hold, for the XML form of data packs: texts (attribute values)
// and names (elements and attributes, without a namespace prefix); whole pack documents read.
// Any thread (one pack at a time).
namespace ZXmlText {

// True when every character of text is an XML character (tab, line feed, carriage return,
// U+0020–U+D7FF, U+E000–U+FFFD, or a whole surrogate pair).
ZV_EXPORT bool isText(const QString &text);
// True when name is a non-empty XML name without a colon.
ZV_EXPORT bool isName(const QString &name);
// Why the pack cannot be written as XML that reads back equal (a name that is no XML name, a key
// held twice, a value with characters XML cannot hold); empty when it can.
ZV_EXPORT QString packProblem(const ZDataPack &pack);
// Fills pack from the document's root element and reads the rest of the document; false, with
// the reader's error set, when the document is damaged, holds something other than comments,
// processing instructions and white space after its root element, or holds a value that could
// not be written back.
ZV_EXPORT bool readDocument(QXmlStreamReader &reader, ZDataPack &pack);

} // namespace ZXmlText
