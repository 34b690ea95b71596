#include "model/media/st_spoutsenderstru.h"

#include "base/core/zdatapack.h"

void st_SpoutSenderStru::pack(ZDataPack &pack) const
{
    pack.setValue(QStringLiteral("path"), senderName);
    pack.setValue(QStringLiteral("name"), name);
    pack.setValue(QStringLiteral("width"), width);
    pack.setValue(QStringLiteral("height"), height);
}

void st_SpoutSenderStru::unpack(const ZDataPack &pack)
{
    senderName = pack.value(QStringLiteral("path")).toString();
    name = pack.value(QStringLiteral("name")).toString();
    width = pack.value(QStringLiteral("width")).toInt();
    height = pack.value(QStringLiteral("height")).toInt();
}
