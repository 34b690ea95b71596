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
public:
    static constexpr int TypeId = 201;
    int type() const override { return TypeId; }

    AddGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid, int index,
             bool unfold, bool visible);
    explicit AddGroup(const ZDataPack &pack);

    void redo() override;
    // Writes the debug line only: nothing is restored.
    void undo() override;
    ZMediaGroup *group() const { return m_group; }

private:
    QString m_guid;
    QString m_name;
    int m_groupType = 0;
    QString m_parentGuid;
    int m_index = -1;
    bool m_unfold = false;
    bool m_visible = true;
    ZMediaGroup *m_group = nullptr;
};

} // namespace Media
} // namespace CmdImpl
