// Program switching and black-screen fades of a stage.

#include "model/stage/zstageitem.h"

#include <QPointer>
#include <QTimer>

#include "engine/core/ivideoplayercom.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zmonitormanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zetaprogramitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrendercutcontroller.h"
#include "model/rects/zrendereffectorbase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zwindowrenderpath.h"

namespace zstageswitch {

// The delay after the switch time at which a hard cut clears the leaving content.
constexpr qint64 ClearDelayMs = 16;

ZProgramItem *programOf(const QString &guid)
{
    return dynamic_cast<ZProgramItem *>(ZSafeObjectRegistry::instance()->find(guid));
}

// Holds one engine update batch for its scope.
class UpdateBatch
{
public:
    UpdateBatch() : m_engine(ZShowEngine::player())
    {
        m_open = m_engine && m_engine->BeginUpdate() >= 0;
    }
    ~UpdateBatch()
    {
        if (m_open)
            m_engine->EndUpdate();
    }
    UpdateBatch(const UpdateBatch &) = delete;
    UpdateBatch &operator=(const UpdateBatch &) = delete;

private:
    IVideoPlayerCOM *m_engine;
    bool m_open = false;
};

// A rect queued for a fade with the switch flag and the fade's sound or picture part turned off.
void queueFade(ZRenderRectBase *rect, int flag, qint64 length, bool volume, bool alpha, bool resetFlag)
{
    if (!rect)
        return;
    rect->info().switchFlag = flag;
    if (ZRenderEffectorBase *fade = rect->switchEffector(RenderSwitchFadeInOut)) {
        fade->setVolumeEnabled(volume);
        fade->setAlphaEnabled(alpha);
    }
    ZRenderCutController::Callback reset;
    if (resetFlag) {
        QPointer<ZRenderRectBase> live(rect);
        reset = [live] {
            if (live)
                live->info().switchFlag = st_RenderRectInfo::NoSwitch;
        };
    }
    RenderCutControllerGetter()->startCut(rect, length, reset);
}

bool sharesMedia(ZProgramFileItemBase *file, const QList<ZProgramItem *> &programs)
{
    if (!file->coreObj())
        return false;
    for (ZProgramItem *program : programs) {
        for (ZProgramFileItemBase *other : program->getAllFiles(-1)) {
            if (other != file && other->coreObj() == file->coreObj())
                return true;
        }
    }
    return false;
}

qint64 clockNow()
{
    int64_t now = 0;
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->GetClockTime(&now);
    return now;
}

} // namespace zstageswitch

bool ZStageItem::switchPrograms(ZStageItem *stage, int cutIn, int cutOut, qint64 switchTime, bool play,
                                const Done &done)
{
    using namespace zstageswitch;
    qDebug("VK >> CutIn:%dms CutOut:%dms", cutIn, cutOut);
    const qint64 fadeLen = qMin(cutIn, cutOut);
    MonitorManagerGetter()->refreshSideChannels(true);
    QList<ZProgramItem *> entering;
    QList<ZProgramItem *> leaving;
    for (ZProgramItem *program : stage ? stage->programList() : QList<ZProgramItem *>()) {
        if (program->switchFlag() == st_RenderRectInfo::SwitchingIn) {
            entering.append(program);
            program->setSwitchFlag(st_RenderRectInfo::NoSwitch);
        } else if (program->switchFlag() == st_RenderRectInfo::SwitchingOut) {
            leaving.append(program);
        }
    }

    QList<ZRenderRectBase *> windowRects;
    {
        UpdateBatch batch;
        for (ZProgramItem *program : leaving) {
            if (fadeLen <= 0)
                break;
            for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
                ZRenderRectBase *rect = file->renderRect();
                if (!rect)
                    continue;
                rect->setFrameVisible(false, false);
                // The sound carries on when the media goes on playing in an entering program.
                queueFade(rect, st_RenderRectInfo::SwitchingOut, fadeLen, !sharesMedia(file, entering), false, false);
            }
            ZCanvasItem *canvas = program->renderCanvas();
            if (cutOut < cutIn && canvas) {
                for (ZRenderWindow *window : canvas->outputWindows())
                    queueFade(buildWindowRenderPath(canvas, window, true), st_RenderRectInfo::SwitchingOut, fadeLen,
                              false, true, false);
            }
        }
        for (ZProgramItem *program : entering) {
            if (cutIn < 1)
                break;
            if (ZCanvasItem *canvas = program->renderCanvas()) {
                for (ZRenderWindow *window : canvas->outputWindows()) {
                    ZRenderRectBase *rect = buildWindowRenderPath(canvas, window, false);
                    if (!rect)
                        continue;
                    queueFade(rect, st_RenderRectInfo::SwitchingIn, cutIn, false, true, true);
                    windowRects.append(rect);
                }
            }
            for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
                ZRenderRectBase *rect = file->renderRect();
                if (rect && !sharesMedia(file, leaving))
                    queueFade(rect, st_RenderRectInfo::SwitchingIn, cutIn, true, false, true);
            }
        }
    }

    QStringList enteringIds;
    QStringList leavingIds;
    for (ZProgramItem *program : entering)
        enteringIds << program->guid();
    for (ZProgramItem *program : leaving)
        leavingIds << program->guid();

    if (fadeLen <= 0 && !leavingIds.isEmpty()) {
        const qint64 delay = qMax<qint64>(0, switchTime - clockNow() + ClearDelayMs);
        QTimer::singleShot(int(qMin<qint64>(delay, 24 * 3600 * 1000)), stage, [leavingIds] {
            for (const QString &id : leavingIds) {
                if (ZProgramItem *program = programOf(id))
                    program->clearContent(false, true);
            }
        });
    }

    QList<ZRenderRectBase *> playRects = windowRects;
    if (cutIn <= 0) {
        for (ZProgramItem *program : entering) {
            if (ZCanvasItem *canvas = program->renderCanvas())
                playRects += canvas->renderRects();
        }
    }
    if (!entering.isEmpty()) {
        if (play)
            entering.first()->playWithRender(playRects, switchTime);
        else
            entering.first()->pauseWithRender(playRects, switchTime);
    }

    ZRenderCutController *cuts = RenderCutControllerGetter();
    cuts->setSwitchTime(switchTime);
    cuts->startAll([enteringIds, leavingIds, done] {
        MonitorManagerGetter()->refreshSideChannels(false);
        for (const QString &id : leavingIds) {
            ZProgramItem *program = programOf(id);
            if (!program)
                continue;
            if (ZCanvasItem *canvas = program->renderCanvas()) {
                for (ZRenderWindow *window : canvas->outputWindows())
                    endWindowRenderPath(canvas, window, false);
            }
            ZProgramManager::instance()->removeProgram(program);
        }
        for (const QString &id : enteringIds) {
            ZProgramItem *program = programOf(id);
            if (!program)
                continue;
            if (ZCanvasItem *canvas = program->renderCanvas()) {
                for (ZRenderWindow *window : canvas->outputWindows())
                    endWindowRenderPath(canvas, window, true);
            }
            if (auto *zeta = dynamic_cast<ZetaProgramItem *>(program))
                zeta->setZetaSync(true);
        }
        if (done)
            done();
    });
    return true;
}

bool ZStageItem::switchBlack(ZStageItem *stage, bool black, qint64 switchTime, const Done &done, qint64 fadeMs)
{
    using namespace zstageswitch;
    const qint64 len = fadeMs >= 0 ? fadeMs : ZConfiger::instance()->configVariant("SwitchEffLen").toLongLong();
    const auto notEditView = [](ZRenderRectBase *rect) { return rect->group() != 1; };
    QList<ZRenderRectBase *> rects;
    const QList<ZCanvasItem *> canvases = stage ? stage->canvasList(false) : QList<ZCanvasItem *>();
    {
        UpdateBatch batch;
        for (ZCanvasItem *canvas : canvases) {
            for (ZRenderWindow *window : canvas->outputWindows(notEditView)) {
                ZRenderRectBase *rect = buildWindowRenderPath(canvas, window, black);
                if (!rect)
                    continue;
                queueFade(rect, black ? st_RenderRectInfo::SwitchingOut : st_RenderRectInfo::SwitchingIn, len, false,
                          true, true);
                rects.append(rect);
            }
        }
    }
    if (!black && stage) {
        if (ZProgramItem *first = stage->firstProgram()) {
            if (first->isProgramPlaying())
                first->playWithRender(rects, switchTime);
            else
                first->pauseWithRender(rects, switchTime);
        }
    }
    QPointer<ZStageItem> live(stage);
    ZRenderCutController *cuts = RenderCutControllerGetter();
    cuts->setSwitchTime(switchTime);
    cuts->startAll([live, black, done] {
        if (live) {
            for (ZCanvasItem *canvas : live->canvasList(false)) {
                for (ZRenderWindow *window : canvas->outputWindows())
                    endWindowRenderPath(canvas, window, !black);
            }
        }
        if (done)
            done();
    });
    return true;
}
