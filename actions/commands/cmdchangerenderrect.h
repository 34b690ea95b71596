#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/core/reelboxtypes.h"
#include "base/core/zcommandaction.h"

// One placement change: the item, its new destination quadrilateral and rotation angle.
struct ZV_EXPORT st_RectChangeStru
{
    QString fileGuid;
    PointRect rect{};
    float angle = 0.0f;
};

namespace CmdImpl {
namespace ProgramFile {

// Places program file items on their canvas: destination quadrilaterals and angles.
class ZV_EXPORT ChangeRenderRect : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ChangeRenderRect, 510)

public:
    explicit ChangeRenderRect(const QList<st_RectChangeStru> &changes);
    explicit ChangeRenderRect(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &ChangeRenderRect::m_files), ZCMD::list(1, &ChangeRenderRect::m_rects),
                               ZCMD::list(2, &ChangeRenderRect::m_angles));
    }
    QStringList rectTexts() const { return m_rects; }
    // Skips items that are gone (or have no rectangle); the remote-control server gets 2602,
    // queued, with the items changed.
    void redo() override;

private:
    QStringList m_files;
    QStringList m_rects;
    QList<float> m_angles;
};

} // namespace ProgramFile
} // namespace CmdImpl
