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
public:
    static constexpr int TypeId = 216;
    int type() const override { return TypeId; }

    // Packed as folder, frame rate, GUID, group.
    AddSOFrames(const QString &guid, const QString &folder, int fps, ZMediaGroup *group);
    explicit AddSOFrames(const ZDataPack &pack);

    void redo() override;

private:
    QString m_folder;
    int m_fps = 25;
    QString m_guid;
    ZMediaGroup *m_group = nullptr;
};

} // namespace Media
} // namespace CmdImpl
