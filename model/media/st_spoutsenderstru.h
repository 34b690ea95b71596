#pragma once

#include <QString>

#include "base/core/zglobal.h"
#include "model/media/zrecordfields.h"

// A Spout sender as the sender list reports it.
struct ZV_EXPORT st_SpoutSenderStru
{
    virtual ~st_SpoutSenderStru() = default;

    // The sender's name as Spout reports it (pack key "path")
    QString senderName;
    // The media item's name
    QString name;
    int width = 0;
    int height = 0;

    static constexpr auto fields()
    {
        using R = st_SpoutSenderStru;
        using namespace ZRecordFields;
        return list(text("path", &R::senderName), text("name", &R::name), integer("width", &R::width),
                    integer("height", &R::height));
    }

    // "path", "name", "width", "height".
    virtual void pack(ZDataPack &pack) const;
    // A missing key gives empty or 0.
    virtual void unpack(const ZDataPack &pack);
};
