#pragma once

#include <QPixmap>
#include <QPointer>

#include "base/core/zcommandaction.h"

class ZMediaGroup;
class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// A main-picture pre-plan of the current program, as a related host asks for it; only rebuilt
// from a pack. Result: the new item (QObject*).
class ZV_EXPORT AddMainKV : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 304;
    int type() const override { return TypeId; }

    // Arguments: 0 name, 1 GUID (also the picture's name), 2 group GUID, 3 kind (true: 2, false:
    // 1), 4 picture (PNG bytes), 5 a flag and 6 a program GUID, both carried only. The group must resolve.
    explicit AddMainKV(const ZDataPack &pack);

    // Nothing without a current program or with the GUID in use; 1275 for a pre-plan outside the
    // hidden library. Main thread.
    void redo() override;
    // Writes a debug line only.
    void undo() override;

    ZPrePlanMediaItem *created() const { return m_created.data(); }

protected:
    int attributes() const override { return 0x05; }

private:
    QString m_name;
    QString m_guid;
    ZMediaGroup *m_group = nullptr;
    bool m_pictureKind = false;
    QPixmap m_picture;
    QPointer<ZPrePlanMediaItem> m_created;
};

} // namespace Preplan
} // namespace CmdImpl
