#pragma once

#include "base/core/zcommandaction.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// The commands that make a generated item from its GUID into a target group (null: no group).
// The group travels as its GUID under key 1 and is resolved by a precondition. Result: the item
// (QObject*), null when none was made; a made item is announced with 1612.
class ZV_EXPORT AddMediaWith2G : public ZCMD::ZCommandAction
{
public:
    AddMediaWith2G(const QString &guid, ZMediaGroup *group);
    explicit AddMediaWith2G(const ZDataPack &pack);

    int type() const override = 0;
    void redo() override = 0;
    ZMediaItemBase *item() const { return m_item; }

protected:
    // Registers the made item with the media manager, keeps it as the result and posts 1612;
    // an item the manager refuses is dropped.
    void finishCreation(ZMediaItemBase *item);

    QString m_guid;
    ZMediaGroup *m_group = nullptr;
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
