#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

class ZDataPack;
class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// A capture card's description in its child pack: name, video path, audio path, other information
// and parameters under the keys of AddCapDev::descriptionKeys(), in order.
struct ZV_EXPORT CapDevDescription
{
    QStringList texts{QString(), QString(), QString(), QString(), QString()};

    void pack(ZDataPack &pack) const;
    // A missing key reads empty.
    void unpack(const ZDataPack &pack);
};

// Makes a capture-card item under the GUID (key 0) in the group of the group GUID (key 1; without
// a parent when no live group bears it) from a description (key 2). Result: the item (QObject*),
// null when the GUID names a live object; a made item is announced with 1612.
class ZV_EXPORT AddCapDev : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddCapDev, 209)

public:
    AddCapDev(const QString &guid, const QString &groupGuid, const QStringList &description);
    // Reads the description's five keys; a missing one reads empty.
    explicit AddCapDev(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddCapDev::m_guid), ZCMD::arg(1, &AddCapDev::m_group),
                               ZCMD::record(2, &AddCapDev::m_description));
    }

    void redo() override;
    void undo() override;
    QStringList description() const { return m_description.texts; }
    ZMediaItemBase *item() const { return m_item; }

    // The description's keys in their child pack, in order.
    static const QStringList &descriptionKeys();

private:
    QString m_guid;
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
    CapDevDescription m_description;
    // The item the last run made
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
