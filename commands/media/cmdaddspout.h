#pragma once

#include "st_spoutsenderstru.h"
#include "zcommandaction.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes a Spout item (0x40000000) of the sender under the GUID in the group (null: none),
// resolved by a precondition. Result: the item (QObject*), null when the GUID names a live
// object; a made item is announced with 1612.
class ZV_EXPORT AddSpout : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 211;
    int type() const override { return TypeId; }

    AddSpout(const QString &guid, ZMediaGroup *group, const st_SpoutSenderStru &sender);
    explicit AddSpout(const ZDataPack &pack);

    void redo() override;
    const st_SpoutSenderStru &sender() const { return m_sender; }

private:
    QString m_guid;
    ZMediaGroup *m_group = nullptr;
    st_SpoutSenderStru m_sender;
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
