#pragma once

#include "base/core/zcommandaction.h"

class ZMediaGroup;

namespace CmdImpl {
namespace Media {

// Makes an image-sequence item (0x10000000) of the folder at the frame rate under the GUID in the
// group (null: none), resolved by a precondition; nothing when the GUID names a live object. No
// result and no 1612.
class ZV_EXPORT AddSOFrames : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddSOFrames, 216)

public:
    // Packed as folder, frame rate, GUID, group.
    AddSOFrames(const QString &guid, const QString &folder, int fps, ZMediaGroup *group);
    explicit AddSOFrames(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddSOFrames::m_folder), ZCMD::arg(1, &AddSOFrames::m_fps),
                               ZCMD::arg(2, &AddSOFrames::m_guid), ZCMD::target(3, &AddSOFrames::m_group));
    }

    void redo() override;

private:
    QString m_folder;
    int m_fps = 25;
    QString m_guid;
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
};

} // namespace Media
} // namespace CmdImpl
