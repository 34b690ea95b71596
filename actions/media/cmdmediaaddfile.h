#pragma once

#include <QList>
#include <QStringList>

#include "base/core/zcommandaction.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Adds files to a group inside one batch of the media manager (1620 ... 1621), then posts 1612
// with the items. A path that an item of the group or of a sub-group has already gives that
// item; otherwise a video, audio, picture or office item is made under the GUID of the same
// place, with the file size recorded where the command was built, and moved to the insertion
// index when it is not negative. Result: the list of created or found items.
class ZV_EXPORT AddFile : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddFile, 217)

public:
    // One file, appended.
    AddFile(const QString &groupGuid, const QString &path, const QString &guid);
    // Several files; index -1 appends.
    AddFile(const QString &groupGuid, const QStringList &paths, const QStringList &guids, int index);
    explicit AddFile(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = AddFile;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_group), ZCMD::arg(1, &C::m_paths), ZCMD::list(2, &C::m_guids),
                               ZCMD::list(3, &C::m_sizes), ZCMD::arg(4, &C::m_index));
    }

    void redo() override;
    QList<ZMediaItemBase *> items() const { return m_items; }
    QList<qint64> sizes() const { return m_sizes; }
    int index() const { return m_index; }

private:
    // The item of the kind for the path, registered; null when the kind makes none.
    ZMediaItemBase *createItem(ZMediaGroup *group, const QString &guid, int mediaType, const QString &path,
                               qint64 size) const;

    QStringList m_guids;
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
    QStringList m_paths;
    QList<qint64> m_sizes;
    int m_index = -1;
    QList<ZMediaItemBase *> m_items;
};

} // namespace Media
} // namespace CmdImpl
