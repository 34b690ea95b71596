#pragma once

#include "base/core/zcommandaction.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes a network-stream item (0x80) of the URL (key 2) under the GUID (key 0) in the group of the
// group GUID (key 1);
// nothing when no live group bears it or the GUID names a live object. Result: the item
// (QObject*) or null; a made item is announced with 1612.
class ZV_EXPORT AddNetLiveStream : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddNetLiveStream, 212)

public:
    AddNetLiveStream(const QString &guid, const QString &groupGuid, const QString &url);
    explicit AddNetLiveStream(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddNetLiveStream::m_guid), ZCMD::arg(1, &AddNetLiveStream::m_group),
                               ZCMD::arg(2, &AddNetLiveStream::m_url));
    }

    void redo() override;
    QString url() const { return m_url; }

private:
    QString m_guid;
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
    QString m_url;
    // The item the last run made
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
