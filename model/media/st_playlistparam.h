#pragma once

#include <QList>
#include <QString>

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

// The settings of a play list as its dialog edits them and its two commands carry them: the
// common record (its name), the time-of-day flag and the entries in play order.
struct ZV_EXPORT st_PlayListParam : public st_MediaInfoStru
{
    // One entry: the member item and how long it plays.
    struct ZV_EXPORT _PlayItemInfo
    {
        QString resourceid;
        QString path;
        // 0: the member's whole length `times` times; any other value: `llPlayDuration` ms.
        int playTimeType = 1;
        int times = 1;
        qint64 llPlayDuration = 0;

        // A "file" pack: "resourceid", the member's current path (empty when it is gone),
        // "playTimeType", "times", "llPlayDuration".
        void pack(ZDataPack &pack) const;
        // Missing keys: empty texts, type 1, one time, 6000 ms.
        void unpack(const ZDataPack &pack);
        bool operator==(const _PlayItemInfo &other) const;
    };

    bool matchingSystemTime = false;
    QList<_PlayItemInfo> file;

    st_PlayListParam();

    static constexpr auto fields()
    {
        using R = st_PlayListParam;
        using namespace ZRecordFields;
        return list(flag("matchingSystemTime", &R::matchingSystemTime), children(&R::file));
    }

    // The base keys, "matchingSystemTime", then one "file" child per entry.
    void pack(ZDataPack &pack) const override;
    // The base keys, every child as an entry, then "matchingSystemTime" (false when missing).
    void unpack(const ZDataPack &pack) override;
};
