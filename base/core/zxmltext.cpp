#include "base/core/zxmltext.h"

#include <QXmlStreamReader>

#include "base/core/zdatapack.h"

namespace {

bool xmlTextNameStart(uint c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool xmlTextNameChar(uint c)
{
    return xmlTextNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The code point at i (a whole pair counts as one, i moves past it); 0xFFFFFFFF for a lone half.
uint xmlTextCodePoint(const QString &text, int &i)
{
    const QChar c = text.at(i++);
    if (!c.isSurrogate())
        return c.unicode();
    if (c.isHighSurrogate() && i < text.size() && text.at(i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i++));
    return 0xFFFFFFFFu;
}

} // namespace

namespace ZXmlText {

bool isText(const QString &text)
{
    for (int i = 0; i < text.size();) {
        const uint c = xmlTextCodePoint(text, i);
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                             || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (!allowed)
            return false;
    }
    return true;
}

bool isName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size();) {
        const bool first = i == 0;
        const uint c = xmlTextCodePoint(name, i);
        if (first ? !xmlTextNameStart(c) : !xmlTextNameChar(c))
            return false;
    }
    return true;
}

} // namespace ZXmlText

namespace ZXmlText {

QString packProblem(const ZDataPack &pack)
{
    if (!pack.isValid())
        return QStringLiteral("an empty pack has no XML form");
    if (!isName(pack.name()))
        return QStringLiteral("the name \"%1\" cannot be an XML element name").arg(pack.name().left(40));
    const ZDataPack::ValueMap &attributes = pack.attributes();
    for (const auto &pair : attributes) {
        // A key held twice (a damaged binary pack) would be an attribute given twice
        if (attributes.find(pair.first) != &pair.second)
            return QStringLiteral("\"%1\" holds the key \"%2\" twice").arg(pack.name(), pair.first.left(40));
        if (!isName(pair.first))
            return QStringLiteral("\"%1\" holds the key \"%2\", which cannot be an XML attribute name")
                .arg(pack.name(), pair.first.left(40));
        if (!isText(pair.second.toString()))
            return QStringLiteral("the value of \"%1\" in \"%2\" holds characters XML cannot hold")
                .arg(pair.first, pack.name());
    }
    const int count = pack.childCount();
    for (int i = 0; i < count; ++i) {
        const QString problem = packProblem(pack.child(i));
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

bool readDocument(QXmlStreamReader &reader, ZDataPack &pack)
{
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    if (!reader.isStartElement()) {
        if (!reader.hasError())
            reader.raiseError(QStringLiteral("no element"));
        return false;
    }
    pack.readXml(reader);
    while (!reader.atEnd() && !reader.hasError())
        reader.readNext();
    return !reader.hasError();
}

} // namespace ZXmlText
