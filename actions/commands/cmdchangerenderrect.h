#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "reelboxtypes.h"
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
public:
    static constexpr int TypeId = 510;
    int type() const override { return TypeId; }

    explicit ChangeRenderRect(const QList<st_RectChangeStru> &changes);
    explicit ChangeRenderRect(const ZDataPack &pack);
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
