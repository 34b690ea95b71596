// The project's saved item state (the "Serialization" data of a project file or of a project a
// peer pushes), as both read it: the Base64 text of the input through the project's reader, then
// each item's bytes through the art-text look's reader. A map that reads whole writes a text that
// reads whole again with the same keys, and no picture read exceeds the picture limits.
#include "base/core/zpicturelimits.h"
#include "kinds/items/arttext/zcolorfulwordparam.h"
#include "model/project/document/zprojectfile.h"
#include "zvfuzzsupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZvFuzz::quietLogs();
    ZvFuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QString text = QString::fromLatin1(bytes.toBase64());
    bool damaged = false;
    const QVariantMap map = ZProjectFile::serializationMap(text, &damaged);
    if (damaged) {
        if (!map.isEmpty())
            abort();
        return 0;
    }
    bool again = false;
    const QVariantMap back = ZProjectFile::serializationMap(ZProjectFile::serializationText(map), &again);
    if (again || back.keys() != map.keys())
        abort();
    for (const QVariant &value : map) {
        if (value.userType() != QMetaType::QByteArray)
            continue;
        QDataStream stream(value.toByteArray());
        ColorfulWord::ZColorfulWordParam look;
        if (ColorfulWord::readParam(stream, look) && !look.textureImage.isNull()
            && !ZPictureLimits::fits(look.textureImage.size()))
            abort();
    }
    return 0;
}
