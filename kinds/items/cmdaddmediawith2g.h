#pragma once

#include "base/core/zcommandaction.h"
#include "kinds/items/zextendedfields.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// The commands that make a generated item from its GUID (key 0) into a target group (key 1, the
// target; none: no group). Result: the item (QObject*), null when none was made; a made item is
// announced with 1612. A derived command with arguments of its own passes ExtendedFields and
// writes or reads the whole list itself.
class ZV_EXPORT AddMediaWith2G : public ZCMD::ZCommandAction
{
public:
    AddMediaWith2G(const QString &guid, ZMediaGroup *group);
    explicit AddMediaWith2G(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddMediaWith2G::m_guid), ZCMD::target(1, &AddMediaWith2G::m_group));
    }

    void redo() override = 0;
    ZMediaItemBase *item() const { return m_item; }

protected:
    AddMediaWith2G(const QString &guid, ZMediaGroup *group, ExtendedFields);
    AddMediaWith2G(const ZDataPack &pack, ExtendedFields) : ZCMD::ZCommandAction(pack) {}

    // Registers the made item with the media manager, keeps it as the result and posts 1612;
    // an item the manager refuses is dropped.
    void finishCreation(ZMediaItemBase *item);

    QString m_guid;
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
    // The item the last run made
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
