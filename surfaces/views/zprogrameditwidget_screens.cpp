// Screens and monitors drawn as frames on the canvases, the screen list, auto fill and the screen
// editors.

#include <QAction>
#include <cmath>
#include <QCursor>
#include <QMenu>
#include <QPushButton>

#include "actions/commands/cmdchangerenderrect.h"
#include "engine/core/ivideoplayercom.h"
#include "model/rects/zabstractrenderobject.h"
#include "model/stage/zcanvasitem.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "surfaces/views/zmonitoreditwidget.h"
#include "surfaces/views/zmonitoreditwidgetzeta.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "surfaces/views/zprogrameditwidget_screens.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectframe.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zscreenitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "model/stage/zstagemanager.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/media/zmediatypes.h"

namespace {

bool uprightAngle(float angle)
{
    const float rest = std::fmod(angle, 180.0f);
    return rest > -0.00001f && rest < 0.00001f;
}

} // namespace

void ZProgramEditScreens::addMonitorToCanvas(ZMonitorItem *monitor)
{
    if (!monitor)
        return;
    const st_MonitorInfoStru &info = monitor->getInfo();
    const bool screen = monitor->isScreen();
    const QStringList stageIds = monitor->isZeta() ? QStringList{ZStageIds::ZetaOutputStage, ZStageIds::ZetaPreeditStage}
                                                   : QStringList{ZStageIds::PreeditStage, ZStageIds::OutputStage};
    IVideoPlayerCOM *engine = ZShowEngine::player();
    for (const QString &stageId : stageIds) {
        ZStageItem *stage = ZStageManager::instance()->findStage(stageId);
        ZRenderEditWidget *view = m_w->viewOf(stage);
        ZCanvasItem *background = stage ? stage->backgroundCanvas() : nullptr;
        if (!stage || !view || !engine || !background || !background->ensureRenderTarget())
            continue;
        // One frame per monitor and view, however often the monitor is announced
        const bool framed = !monitor->getRenderRectList([view, background](ZRenderRectBase *rect) {
                                         return rect->info().dstCanvas == background && view->indexOfRect(rect) >= 0;
                                     }).isEmpty();
        if (framed)
            continue;
        IZorvaneFrame *frame = nullptr;
        if (engine->CreateFrame(&frame) < 0 || !frame)
            continue;
        const std::u16string name = info.name.toStdU16String();
        frame->SetName(name.c_str());
        FRAME_PROPERTY property{};
        property.color = qint32(screen ? 0xff131313u : 0xff1d1d1du);
        property.width = 1;
        property.kind = 3;
        frame->SetFrameProperty(&property);
        st_RenderRectInfo rectInfo;
        rectInfo.owner = monitor;
        rectInfo.srcObj = frame;
        rectInfo.dstObj = ZRenderDestination(static_cast<IZorvaneRenderObject *>(background->renderTarget()));
        rectInfo.dstCanvas = background;
        rectInfo.srcType = 2;
        rectInfo.dstType = 0;
        rectInfo.srcRect = info.position;
        rectInfo.dstRect = info.position;
        rectInfo.mapper = view;
        rectInfo.frameTarget = view->renderWindow();
        rectInfo.frameProperty.color = 0xff363738;
        rectInfo.frameProperty.setState(1);
        rectInfo.frameProperty.lineStyle = 1;
        rectInfo.frameProperty.angle = info.angle;
        rectInfo.frameProperty.setEditMode(0);
        rectInfo.visible = !info.bClosed;
        rectInfo.mode = 1;
        rectInfo.rotation = info.angle;
        ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(rectInfo);
        if (!rect)
            continue;
        rect->setName(QStringLiteral("Frame[%1]->Canvas[%2]").arg(info.name, background->name()));
        rect->setAutoDeleteSrcObj(true);
        // A screen's name in its middle; an output's in its top-left corner, clear of the names of
        // the screens laid out in it
        if (ZRenderRectFrame *frameRect = rect->renderFrame())
            frameRect->addFrameText(0, info.name, 16, 0xffffffff, 0xffffff, screen ? 3 : 1, screen ? 3 : 4,
                                    !info.bNameHidden);
        view->addRenderRect(rect, screen ? 2 : 1, 256, false, false);
        view->setRectLocked(rect, true);
    }
    onMonitorPropertyChanged(monitor);
}

void ZProgramEditScreens::onMonitorPropertyChanged(ZMonitorItem *monitor)
{
    if (!monitor || !ZSafeObjectRegistry::instance()->isAlive(monitor))
        return;
    const st_MonitorInfoStru &info = monitor->getInfo();
    const QList<ZRenderRectBase *> rects =
        monitor->getRenderRectList([](ZRenderRectBase *rect) { return rect->group() == 1 || rect->group() == 2; });
    for (ZRenderRectBase *rect : rects) {
        if (ZRenderRectFrame *frame = rect->renderFrame()) {
            frame->updateFrameText(0, info.name, 16);
            frame->setFrameTextVisible(0, !info.bNameHidden);
        }
        rect->srcRect() = info.position;
        rect->dstRect() = info.position;
        rect->setAngle(info.angle);
        rect->info().frameProperty.angle = info.angle;
        rect->update(true);
    }
    for (ZRenderEditWidget *view : m_area.views()) {
        if (view)
            view->fitView();
    }
}

void ZProgramEditScreens::onScreenLayerChanged()
{
    if (!m_w->currentStage())
        return;
    QObject *background = m_w->currentStage()->backgroundCanvas();
    const QList<ZMonitorItem *> screens = ZMonitorManager::instance()->screenList();
    for (ZRenderEditWidget *view : m_area.views()) {
        if (!view)
            continue;
        for (int i = 0; i < screens.size(); ++i) {
            ZRenderRectBase *rect = screens.at(i)->findRenderRect([background, view](ZRenderRectBase *r) {
                return r->canvas() == background && r->info().mapper == view;
            });
            if (rect)
                view->moveRectInOrder(rect, i, 2);
        }
    }
}

void ZProgramEditScreens::onScreenOrderChanged(ZMonitorItem *screen, int index)
{
    for (ZRenderEditWidget *view : m_area.views()) {
        ZStageItem *stage = view ? qobject_cast<ZStageItem *>(view->editObject()) : nullptr;
        QObject *background = stage ? stage->backgroundCanvas() : nullptr;
        if (!background)
            continue;
        ZRenderRectBase *rect = screen->findRenderRect([background, view](ZRenderRectBase *r) {
            return r->canvas() == background && r->info().mapper == view;
        });
        if (rect)
            view->moveRectInOrder(rect, index, 2);
    }
}

void ZProgramEditScreens::onDisplayScreenList()
{
    auto *menu = new QMenu(m_w);
    for (ZMonitorItem *screen : ZMonitorManager::instance()->screenList()) {
        if (!screen->isScreen())
            continue;
        QAction *action = menu->addAction(screen->getInfo().name);
        action->setData(QVariant::fromValue(static_cast<QObject *>(screen)));
    }
    if (menu->actions().isEmpty())
        menu->addAction(tr("无屏幕"))->setData(0);
    QObject::connect(menu, &QMenu::triggered, m_w, &ZProgramEditWidget::onSreenHighLight);
    menu->exec(QCursor::pos() - QPoint(0, menu->sizeHint().height()));
    delete menu;
}

void ZProgramEditScreens::onSreenHighLight(QAction *action)
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    auto *screen = action ? qobject_cast<ZMonitorItem *>(action->data().value<QObject *>()) : nullptr;
    if (!view || !screen)
        return;
    ZRenderRectBase *rect = screen->findRenderRect([](ZRenderRectBase *r) { return r->group() == 1; });
    if (!rect)
        return;
    view->keepSelected({rect});
    view->setRectSelected(rect, true, false);
}

void ZProgramEditScreens::onBtnAutoFillScreen()
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (!view || view->selectedRects().size() != 1)
        return;
    ZRenderRectBase *selected = view->selectedRects().first();
    auto *file = dynamic_cast<ZProgramFileItemBase *>(selected->owner());
    if (file && file->mediaType() == MT_Audio)
        return;
    if (uprightAngle(selected->angle())) {
        const PointRect target = selected->dstRect();
        QList<PointRect> covered;
        for (ZRenderRectBase *rect : view->renderRects([&target](ZRenderRectBase *r) {
                 return dynamic_cast<ZScreenItem *>(r->owner()) && uprightAngle(r->angle())
                     && pointRectIntersects(r->baseDstRect(), target, true);
             }))
            covered << rect->baseDstRect();
        if (!covered.isEmpty()) {
            selected->dstRect() = pointRectBoundingRect(covered);
            selected->update(true);
            if (file)
                ZRenderEditWidget::runChangeRenderRect({{file->guid(), selected->dstRect(), selected->angle()}});
        }
    }
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, ZProgramManager::instance()->currentProgram(), true);
}

void ZProgramEditScreens::onDragMoveCanvas(QAbstractButton *button)
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (view && button)
        view->setDragCanvasMode(button->isChecked());
}

void ZProgramEditScreens::onEditMonitor()
{
    // A Zeta device has its port editor; every other set-up the screen editor
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("ZetaMode")))
        ZMonitorEditWidgetZeta::runDialog(m_w);
    else
        ZMonitorEditWidget::runDialog(m_w);
}
