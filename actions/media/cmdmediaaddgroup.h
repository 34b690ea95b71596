#pragma once

#include "base/core/zcommandaction.h"

class ZMediaGroup;

namespace CmdImpl {
namespace Media {

// Makes a media-library group under the parent group of the GUID (the library's root for an empty
// parent GUID), or takes the group already registered under the GUID, then sets its accepted
// media types to the kinds the media library holds. Result: the group (QObject*), null when none was made or found.
class ZV_EXPORT AddGroup : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddGroup, 201)

public:
    AddGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid, int index,
             bool unfold, bool visible);
    explicit AddGroup(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = AddGroup;
        return ZCMD::fieldList(ZCMD::arg(0, &C::m_guid), ZCMD::arg(1, &C::m_name), ZCMD::arg(2, &C::m_groupType),
                               ZCMD::arg(3, &C::m_parentGuid), ZCMD::arg(4, &C::m_index), ZCMD::arg(5, &C::m_unfold),
                               ZCMD::arg(6, &C::m_visible));
    }

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;
    ZMediaGroup *group() const { return m_group; }

private:
    QString m_guid;
    QString m_name;
    int m_groupType = 0;
    // Empty: the library's root
    QString m_parentGuid;
    int m_index = -1;
    bool m_unfold = false;
    bool m_visible = true;
    ZMediaGroup *m_group = nullptr;
};

} // namespace Media
} // namespace CmdImpl
