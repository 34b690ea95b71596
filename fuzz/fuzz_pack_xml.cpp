// Data packs in their XML form, read from a file as a project or settings file would be. A pack
// that is read whole must come from a whole, well-formed document and must write a file that reads
// back to an equal pack.
#include "base/core/zdatapack.h"
#include "zvfuzzsupport.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZvFuzz::quietLogs();
    ZvFuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QString::fromStdString(ZvFuzz::memoryFile(data, size));
    bool ok = false;
    const ZDataPack pack = ZDataPack::loadXmlFile(path, &ok);
    if (!pack.isValid())
        abort();
    if (!ok)
        return 0;
    // Accepted: Qt's own reader finds the whole input well-formed too
    {
        QXmlStreamReader plain(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
        while (!plain.atEnd())
            plain.readNext();
        if (plain.hasError())
            abort();
    }
    QByteArray written;
    {
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.writeStartDocument();
        if (!pack.writeXml(writer))
            abort();
        writer.writeEndDocument();
    }
    QXmlStreamReader reader(written);
    if (!reader.readNextStartElement())
        abort();
    ZDataPack back;
    back.readXml(reader);
    if (reader.hasError() || back != pack || back.name() != pack.name())
        abort();
    return 0;
}
