#pragma once

#include "base/core/zcommandaction.h"

class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes a network-stream item (0x80) of the URL under the GUID in the group of the group GUID;
// nothing when no live group bears it or the GUID names a live object. Result: the item
// (QObject*) or null; a made item is announced with 1612.
class ZV_EXPORT AddNetLiveStream : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 212;
    int type() const override { return TypeId; }

    AddNetLiveStream(const QString &guid, const QString &groupGuid, const QString &url);
    explicit AddNetLiveStream(const ZDataPack &pack);

    void redo() override;
    QString url() const { return m_url; }

private:
    QString m_guid;
    QString m_groupGuid;
    QString m_url;
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
