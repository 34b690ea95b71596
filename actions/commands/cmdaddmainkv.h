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
    ZV_COMMAND(AddMainKV, 304)

public:
    // Arguments: 0 name, 1 GUID (also the picture's name), 2 group GUID, 3 kind (true: 2, false:
    // 1), 4 picture (PNG bytes), 5 a flag and 6 a program GUID, both carried only. The group must resolve.
    explicit AddMainKV(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddMainKV::m_name), ZCMD::arg(1, &AddMainKV::m_guid),
                               ZCMD::target(2, &AddMainKV::m_group), ZCMD::arg(3, &AddMainKV::m_pictureKind),
                               ZCMD::arg(4, &AddMainKV::m_pictureBytes), ZCMD::arg(5, &AddMainKV::m_flag),
                               ZCMD::arg(6, &AddMainKV::m_program));
    }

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
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
    bool m_pictureKind = false;
    QByteArray m_pictureBytes;
    // Carried only
    bool m_flag = false;
    QString m_program;
    // Made from the bytes
    QPixmap m_picture;
    QPointer<ZPrePlanMediaItem> m_created;
};

} // namespace Preplan
} // namespace CmdImpl
