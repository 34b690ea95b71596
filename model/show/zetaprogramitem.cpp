#include "model/show/zetaprogramitem.h"

#include <tuple>

#include "model/show/istagedirectory.h"
#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zetafunc/zetafunc.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "model/show/zswitchdetector.h"

namespace zetaprogramitem {
constexpr int FileMessages[] = {ZMsg::FileDeleted, ZMsg::ProgramFileChanged, ZMsg::EffectChanged, ZMsg::FileIndexChanged, ZMsg::WindowChanged};
// The update flag of a geometry change.
constexpr qint64 GeometryFlag = 256;
constexpr int CommitWindows = 8;

IZetaFunc *(*deviceSource)() = nullptr;

IZetaFunc *device()
{
    return deviceSource ? deviceSource() : nullptr;
}
} // namespace zetaprogramitem

void ZetaProgramItem::setDeviceSource(IZetaFunc *(*source)())
{
    zetaprogramitem::deviceSource = source;
}

ZetaProgramItem::ZetaProgramItem(const QString &guid, const QString &name, QObject *parent)
    : ZProgramItem(guid, name, parent)
{
}

ZetaProgramItem::~ZetaProgramItem()
{
    m_pending.clear();
}

int ZetaProgramItem::zetaWinMode() const
{
    ZStageItem *stage = renderStage();
    return stage && stageDirectory()->stageId(stage) == ZStageIds::ZetaPreeditStage ? Zeta::Zeta_Window_Preedit
                                                                  : Zeta::Zeta_Window_Output;
}

int ZetaProgramItem::windowIndexOf(ZProgramFileItemBase *file) const
{
    if (!file)
        return -1;
    const QString sideId = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"))
                               ? ZStageIds::ZetaOutputStage
                               : ZStageIds::ZetaPreeditStage;
    ZProgramItem *own = file->program();
    int before = 0;
    if (ZStageItem *side = stageDirectory()->findStage(sideId)) {
        for (ZProgramItem *program : stageDirectory()->stagePrograms(side)) {
            if (program == own)
                break;
            before += program->fileCount(-1);
        }
    }
    return before + (own ? own->getFileIndexInProgram(file) : 0);
}

void ZetaProgramItem::zetaWindowCutInfo(ZProgramFileItemBase *file, int &left, int &up, int &right, int &down) const
{
    if (!file)
        return;
    if (file->mediaType() == MT_Virtual) {
        // A virtual medium cuts its region out of the first monitor under it.
        ZMediaItemBase *media = file->mediaItem();
        if (!media)
            return;
        const PointRect region = media->region();
        for (const PointRect &monitor : stageDirectory()->outputRegions()) {
            if (!pointRectIntersects(monitor, region, true))
                continue;
            left = int(region.pt[0].x - monitor.pt[0].x);
            up = int(region.pt[0].y - monitor.pt[0].y);
            right = int(monitor.pt[3].x - region.pt[3].x);
            down = int(monitor.pt[3].y - region.pt[3].y);
            return;
        }
        return;
    }
    // The clip effect of the file's rectangle cuts its source by parts of the source size.
    ZRenderRectBase *rect = file->renderRect();
    ZRenderEffectObj *clip = rect ? rect->renderEffectObj(ZRenderEffects::Clip) : nullptr;
    if (!clip)
        return;
    const RenderEffectParams params = clip->getParams();
    const st_ProgramFileInfoStru *record = file->fileInfo();
    up = qRound(effectParamFloat(params, QStringLiteral("up")) * record->height);
    down = qRound(effectParamFloat(params, QStringLiteral("down")) * record->height);
    left = qRound(effectParamFloat(params, QStringLiteral("left")) * record->width);
    right = qRound(effectParamFloat(params, QStringLiteral("right")) * record->width);
}

bool ZetaProgramItem::fillWindow(ZProgramFileItemBase *file, Zeta::ZetaWindowInfo &window) const
{
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    ZMediaItemBase *media = file ? file->mediaItem() : nullptr;
    if (!rect || !media)
        return false;
    int first = -1;
    int second = -1;
    media->inOutRange(first, second);
    if (first < 0 || second < 0)
        return false;
    const PointRect corners = rect->dstRect();
    window.left = int(corners.pt[0].x);
    window.top = int(corners.pt[0].y);
    window.right = int(corners.pt[1].x);
    window.bottom = int(corners.pt[2].y);
    window.sourceFirst = first;
    window.sourceSecond = second;
    window.windowIndex = windowIndexOf(file);
    int left = 0, up = 0, right = 0, down = 0;
    zetaWindowCutInfo(file, left, up, right, down);
    window.cutLeft = left;
    window.cutUp = up;
    window.cutRight = right;
    window.cutDown = down;
    return true;
}

bool ZetaProgramItem::openZetaWindow4ProgFile(ZProgramFileItemBase *file)
{
    Zeta::ZetaWindowInfo window;
    if (!fillWindow(file, window))
        return false;
    window.freeze = false;
    window.alpha = 255;
    if (IZetaFunc *func = zetaprogramitem::device())
        func->openWindow(zetaWinMode(), window);
    return true;
}

void ZetaProgramItem::changeWindowProperty4Zeta(ZProgramFileItemBase *file)
{
    if (!file || m_pending.contains(file))
        return;
    Zeta::ZetaWindowInfo window;
    if (!fillWindow(file, window))
        return;
    window.freeze = file->fileInfo()->lostSigSrcState != 0;
    window.alpha = 255;
    if (ZRenderEffectObj *hsla = file->renderRect()->renderEffectObj(ZRenderEffects::HSLA)) {
        const int percent = qRound(effectParamFloat(hsla->getParams(), QStringLiteral("alpha")) * 100);
        window.alpha = int(percent * 2.55);
    }
    if (IZetaFunc *func = zetaprogramitem::device()) {
        func->changeWindow(zetaWinMode(), window);
        func->apply(zetaprogramitem::CommitWindows);
    }
}

bool ZetaProgramItem::write2Zeta()
{
    for (ZProgramFileItemBase *file : getAllFiles(-1))
        openZetaWindow4ProgFile(file);
    return true;
}

int ZetaProgramItem::play(qint64 clock)
{
    if (m_zetaSync) {
        if (IZetaFunc *func = zetaprogramitem::device())
            func->play();
    }
    return ZProgramItem::play(clock);
}

int ZetaProgramItem::pause(qint64 clock)
{
    if (m_zetaSync) {
        if (IZetaFunc *func = zetaprogramitem::device())
            func->pause();
    }
    return ZProgramItem::pause(clock);
}

int ZetaProgramItem::stop(qint64 clock)
{
    return pause(clock);
}

bool ZetaProgramItem::addProgFile(ZProgramLayerItem *layer, ZProgramFileItemBase *file, bool flag)
{
    const int switchType = ZSwitchDetector::instance()->switchType();
    // A file that is not placed has no window and must not be reported as placed.
    if (!ZProgramItem::addProgFile(layer, file, flag))
        return false;
    if (switchType == ZSwitchDetector::FileReplace)
        m_pending.append(file);
    if (m_zetaSync && switchType != ZSwitchDetector::OutputSwitch && openZetaWindow4ProgFile(file)) {
        if (IZetaFunc *func = zetaprogramitem::device())
            func->apply(zetaprogramitem::CommitWindows);
    }
    watchFile(file, true);
    return true;
}

void ZetaProgramItem::watchFile(ZProgramFileItemBase *file, bool watch)
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : zetaprogramitem::FileMessages) {
        if (watch)
            messages->subscribe(this, id, file);
        else
            messages->unsubscribe(this, id, file);
    }
    if (ZRenderRectBase *rect = file->renderRect()) {
        if (watch)
            messages->subscribe(this, ZMsg::RectChanged, rect);
        else
            messages->unsubscribe(this, ZMsg::RectChanged, rect);
    }
}

bool ZetaProgramItem::ownsFile(ZProgramFileItemBase *file) const
{
    return file && ZSafeObjectRegistry::instance()->isAlive(file) && file->program() == this;
}

void ZetaProgramItem::customEvent(QEvent *event)
{
    const bool mousePressed = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_MousePressInZetaCanvas"));
    switch (int(event->type())) {
    case ZMsg::WindowChanged: {
        ZProgramFileItemBase *file = zmsg::read<ZMsg::WindowChanged>(event);
        if (m_pending.contains(file))
            m_pending.removeAll(file);
        else
            changeWindowProperty4Zeta(file);
        return;
    }
    case ZMsg::FileDeleted: {
        ZProgramFileItemBase *file = zmsg::read<ZMsg::FileDeleted>(event);
        if (!file)
            return;
        if (m_zetaSync) {
            if (IZetaFunc *func = zetaprogramitem::device()) {
                func->closeWindow(zetaWinMode(), windowIndexOf(file));
                func->apply(zetaprogramitem::CommitWindows);
            }
        }
        m_pending.removeAll(file);
        watchFile(file, false);
        return;
    }
    case ZMsg::ProgramFileChanged: {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(zmsg::senderOf<ZMsg::ProgramFileChanged>(event));
        if (m_zetaSync && zmsg::read<ZMsg::ProgramFileChanged>(event) == zetaprogramitem::GeometryFlag
            && ownsFile(file))
            changeWindowProperty4Zeta(file);
        return;
    }
    case ZMsg::FileIndexChanged: {
        // The file, its old index and its new one
        const auto moved = zmsg::read<ZMsg::FileIndexChanged>(event);
        if (!moved)
            return;
        const auto &move = *moved;
        if (m_zetaSync && std::get<0>(move) && std::get<0>(move)->program() == this) {
            if (IZetaFunc *func = zetaprogramitem::device()) {
                func->moveWindow(zetaWinMode(), std::get<1>(move), std::get<2>(move));
                func->apply(zetaprogramitem::CommitWindows);
            }
        }
        return;
    }
    case ZMsg::EffectChanged: {
        // From the file whose effect changed
        auto *file = dynamic_cast<ZProgramFileItemBase *>(zmsg::senderOf<ZMsg::EffectChanged>(event));
        if (m_zetaSync && !mousePressed && ownsFile(file))
            changeWindowProperty4Zeta(file);
        return;
    }
    case ZMsg::RectChanged: {
        if (!m_zetaSync || mousePressed)
            return;
        ZRenderRectBase *rect = zmsg::read<ZMsg::RectChanged>(event);
        if (!rect || !ZRenderRectManager::instance()->renderRectExisted(rect))
            return;
        auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner());
        if (ownsFile(file))
            changeWindowProperty4Zeta(file);
        return;
    }
    default:
        // Play states, frame refreshes and renames reach the program as for any program.
        ZProgramItem::customEvent(event);
    }
}
