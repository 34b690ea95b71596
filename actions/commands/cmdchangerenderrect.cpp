#include "actions/commands/cmdchangerenderrect.h"

#include "actions/commands/cmdfilelookup.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zmessages.h"
#include "base/core/zpointrect.h"
#include "base/core/zmessageids.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
// The moved file items; the remote-control server is its one subscriber
} // namespace

ChangeRenderRect::ChangeRenderRect(const QList<st_RectChangeStru> &changes)
{
    for (const st_RectChangeStru &change : changes) {
        m_files << change.fileGuid;
        m_rects << pointRectToShortText(change.rect);
        m_angles << change.angle;
    }
    writeFields(*this);
}

ChangeRenderRect::ChangeRenderRect(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ChangeRenderRect::redo()
{
    QList<ZProgramFileItemBase *> changed;
    // Lists of a received pack may differ in length: the shortest decides
    const int count = qMin(m_files.size(), qMin(m_rects.size(), m_angles.size()));
    for (int i = 0; i < count; ++i) {
        ZProgramFileItemBase *file = findFileItem(m_files.at(i));
        ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
        if (!rect)
            continue;
        const PointRect place = pointRectFromString(m_rects.at(i));
        file->storePlace(place, m_angles.at(i));
        rect->dstRect() = place;
        rect->setAngle(m_angles.at(i));
        rect->update(true);
        // On an output the object plays; off it, the canvas preview mode decides
        file->updatePreviewMode();
        changed << file;
    }
    if (!changed.isEmpty())
        zmsg::post<ZMsg::FilesMoved>(nullptr, changed, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
