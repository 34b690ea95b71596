#include "surfaces/views/zprogramechowidget.h"

#include <QResizeEvent>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerendertarget.h"
#include "surfaces/views/zanalogmonitor.h"
#include "model/stage/zcanvasitem.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zetamonitormanager.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramitem.h"
#include "actions/user/zprogramflows.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace zprogramechowidget {

PointRect wholeView(int width, int height)
{
    const double w = double(float(width));
    const double h = double(float(height));
    return PointRect{{{0, 0}, {w, 0}, {0, h}, {w, h}}};
}

// The monitor container's item while it is still registered
ZMonitorItem *liveItem(ZMonitorItem *item)
{
    return item && ZSafeObjectRegistry::instance()->isAlive(item) ? item : nullptr;
}

} // namespace zprogramechowidget

using namespace zprogramechowidget;

ZProgramEchoWidget::ZProgramEchoWidget(QWidget *parent)
    : QFrame(parent)
    , m_surface(new QWidget(this))
{
    // Native only once the engine draws into it (the echo window asks for its id): a native
    // window nobody draws keeps whatever the screen showed there before
    m_surface->setUpdatesEnabled(false);
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::StageCreated, ZMsg::StageRemoved, ZMsg::CanvasAdded, ZMsg::ProjectCloseDone,
                   ZMsg::MonitorItemAdded, ZMsg::SettingsChanged, ZMsg::ShowProgramEcho,
                   ZMsg::OutputsRebuilding, ZMsg::OutputsRebuilt})
        messages->subscribe(this, id);
    // A real-side stage made before the view is echoed now, with the canvases and screens it has
    for (ZStageItem *stage : StageManagerGetter()->stages()) {
        if (m_stage || !isEchoedStage(stage))
            continue;
        bindStage(stage);
        for (ZCanvasItem *canvas : stage->canvasList(true))
            addCanvasEchoRects(canvas);
        ZMonitorManager *manager = isZetaStage() ? static_cast<ZMonitorManager *>(ZetaMonitorManager::instance())
                                                 : MonitorManagerGetter();
        for (ZMonitorItem *screen : manager->screenList()) {
            messages->subscribe(this, ZMsg::MonitorModified, screen);
            messages->subscribe(this, ZMsg::MonitorItemRemoving, screen);
        }
        updateMapping();
        updateEchoRects();
    }
}

bool ZProgramEchoWidget::isEchoedStage(const ZStageItem *stage)
{
    return stage && (stage->guid() == ZStageIds::OutputStage || stage->guid() == ZStageIds::ZetaOutputStage);
}

ZProgramEchoWidget::~ZProgramEchoWidget()
{
    unbindStage();
}

bool ZProgramEchoWidget::setting(const char *key)
{
    ZConfiger *config = ZConfiger::instance();
    return config && config->getConfigBool(QString::fromLatin1(key));
}

bool ZProgramEchoWidget::isZetaStage() const
{
    return m_stage && m_stage->guid() == ZStageIds::ZetaOutputStage;
}

void ZProgramEchoWidget::bindStage(ZStageItem *stage)
{
    m_stage = stage;
    ZRenderRectManager::instance()->removeRenderRectByOwner(this);
    m_backgroundRect = nullptr;
    delete m_echoWindow;
    m_echoWindow = new ZRenderWindow(m_surface);
    m_echoWindow->setBackColor(0xff000000u);
    m_echoWindow->setName(QStringLiteral("回显窗口"));
    m_echoWindow->setVisible(isVisible());

    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneFrame *frame = nullptr;
    // Without an engine frame the view goes on without background
    if (engine && engine->CreateFrame(&frame) >= 0 && frame) {
        frame->SetName(u"EchoBackground");
        const FRAME_PROPERTY property{int32_t(0xff000000u), 1, 3, 0, 0, 1, 0};
        frame->SetFrameProperty(&property);
        st_RenderRectInfo info;
        info.owner = this;
        info.srcObj = frame;
        info.srcType = 2;
        info.dstObj = static_cast<ZAbstractRenderObject *>(m_echoWindow);
        info.dstType = 2;
        info.srcRect = PointRect{};
        info.dstRect = wholeView(width(), height());
        info.mode = 0;
        info.visible = false;
        m_backgroundRect = ZRenderRectManager::instance()->addRenderRect(info);
        if (m_backgroundRect) {
            m_backgroundRect->setName(QStringLiteral("Frame[EchoBackground]->Window[%1]").arg(m_echoWindow->name()));
            m_backgroundRect->setAutoDeleteSrcObj(true);
        }
    }
    updateBackground(isVisible());
}

void ZProgramEchoWidget::unbindStage()
{
    // At exit the rectangle manager may be released before the window that holds this panel
    if (ZRenderRectManager *rects = ZRenderRectManager::instance())
        rects->removeRenderRectByOwner(this);
    m_backgroundRect = nullptr;
    delete m_echoWindow;
    m_echoWindow = nullptr;
    m_stage = nullptr;
}

void ZProgramEchoWidget::updateMapping()
{
    if (m_echoWindow)
        m_echoWindow->resize(width(), height());
    ZMonitorManager *manager = isZetaStage() ? static_cast<ZMonitorManager *>(ZetaMonitorManager::instance())
                                             : MonitorManagerGetter();
    QRectF box = manager ? manager->outputsBoundingRect(1) : QRectF();
    // A box without area would give an infinite scale
    if (int(box.width()) <= 0 || int(box.height()) <= 0)
        box = QRectF(0, 0, 2048, 1300);
    m_originX = int(box.x());
    m_originY = int(box.y());
    const int bw = int(box.width());
    const int bh = int(box.height());
    const float aw = float(width() - 10);
    const float ah = float(height() - 10);
    m_scale = qMin(aw / float(bw), ah / float(bh));
    m_offsetX = (aw - m_scale * float(bw)) * 0.5f + 5;
    m_offsetY = (ah - m_scale * float(bh)) * 0.5f + 5;
}

PointRect ZProgramEchoWidget::mapToView(const PointRect &position) const
{
    PointRect mapped;
    for (int i = 0; i < 4; ++i) {
        mapped.pt[i].x = (position.pt[i].x - m_originX) * double(m_scale) + double(m_offsetX);
        mapped.pt[i].y = (position.pt[i].y - m_originY) * double(m_scale) + double(m_offsetY);
    }
    mapped.pt[2].y += 1;
    mapped.pt[3].y += 1;
    return mapped;
}

ZRenderRectBase *ZProgramEchoWidget::addEchoRect(ZCanvasItem *canvas, ZMonitorItem *screen, const PointRect &mapped)
{
    if (!m_echoWindow || !canvas || !screen || !canvas->renderTarget())
        return nullptr;
    // A canvas announced again (its target made late) keeps its one picture per screen
    IZorvaneRenderObject *source = canvas->renderTarget();
    const ZAbstractRenderObject *echo = m_echoWindow;
    const QList<ZRenderRectBase *> existing = screen->getRenderRectList([source, echo](ZRenderRectBase *rect) {
        return rect->info().srcObj == source && rect->info().dstObj.object() == echo;
    });
    if (!existing.isEmpty())
        return existing.first();
    st_RenderRectInfo info;
    info.owner = screen;
    info.srcObj = canvas->renderTarget();
    info.srcType = 1;
    info.dstObj = static_cast<ZAbstractRenderObject *>(m_echoWindow);
    info.dstType = 2;
    info.srcRect = screen->getInfo().position;
    info.dstRect = mapped;
    info.mode = 3;
    info.rotation = 0;
    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    if (!rect)
        return nullptr;
    rect->setName(QStringLiteral("Canvas[%1(%2)]->Window[%3]")
                      .arg(canvas->name(), screen->getInfo().name, m_echoWindow->name()));
    rect->setVisible(isVisible(), true);
    return rect;
}

QList<ZRenderRectBase *> ZProgramEchoWidget::addCanvasEchoRects(ZCanvasItem *canvas)
{
    QList<ZRenderRectBase *> made;
    for (ZMonitorItem *screen : MonitorManagerGetter()->screenList()) {
        if (ZRenderRectBase *rect = addEchoRect(canvas, screen, mapToView(screen->getInfo().position)))
            made << rect;
    }
    return made;
}

QList<ZRenderRectBase *> ZProgramEchoWidget::addScreenEchoRects(ZMonitorItem *screen)
{
    QList<ZRenderRectBase *> made;
    if (!m_stage || !screen)
        return made;
    const PointRect mapped = mapToView(screen->getInfo().position);
    for (ZCanvasItem *canvas : m_stage->canvasList(true)) {
        if (ZRenderRectBase *rect = addEchoRect(canvas, screen, mapped))
            made << rect;
    }
    return made;
}

void ZProgramEchoWidget::updateEchoRects()
{
    if (!m_echoWindow)
        return;
    ZAbstractRenderObject *window = m_echoWindow;
    const QList<ZRenderRectBase *> rects = ZRenderRectManager::instance()->getRenderRectList(
        [window](ZRenderRectBase *rect) { return rect->info().srcType == 1 && rect->info().dstObj.object() == window; });
    for (ZRenderRectBase *rect : rects) {
        auto *screen = dynamic_cast<ZMonitorItem *>(rect->owner());
        if (!screen)
            continue;
        const st_MonitorInfoStru &record = screen->getInfo();
        rect->srcRect() = record.position;
        rect->dstRect() = mapToView(record.position);
        rect->setAngle(record.angle);
        rect->update(false);
    }
}

void ZProgramEchoWidget::updateBackground(bool visible)
{
    if (!m_backgroundRect)
        return;
    const bool cover = !setting("EnableEchoRender") || setting("RT_BlackOutput")
        || MonitorManagerGetter()->screenList().isEmpty();
    m_backgroundRect->setVisible(visible && cover, true);
}

void ZProgramEchoWidget::updateEchoVisibility(bool visible)
{
    const bool shown = visible && setting("EnableEchoRender");
    for (ZRenderRectBase *rect : ZRenderRectManager::instance()->getRenderRectListOfGroup(3))
        rect->setVisible(shown, true);
}

bool ZProgramEchoWidget::coveredByOutput() const
{
    // An output window kept on top hides the view only where it lies over it, on its screen
    const QRect view(mapToGlobal(QPoint(0, 0)), size());
    for (ZMonitorItem *monitor : MonitorManagerGetter()->monitorList()) {
        ZAnalogMonitor *output = ZAnalogMonitor::of(monitor->bindedAnalog());
        if (!output || monitor->isRemote() || !output->isVisible() || output->screen() != screen())
            continue;
        if (output->frameGeometry().intersects(view))
            return true;
    }
    return false;
}

void ZProgramEchoWidget::applyWindowOverOutputs()
{
    if (m_echoWindow && !MonitorManagerGetter()->monitorList().isEmpty())
        m_echoWindow->setVisible(isVisible() && !(setting("OutputTop") && coveredByOutput()));
}

void ZProgramEchoWidget::customEvent(QEvent *event)
{
    // Payloads of another type are ignored: nothing may leave an event handler
    switch (int(event->type())) {
    case ZMsg::OutputsRebuilding:
        if (m_echoWindow)
            m_echoWindow->setVisible(isVisible());
        break;
    case ZMsg::OutputsRebuilt:
        applyWindowOverOutputs();
        break;
    case ZMsg::SettingsChanged: {
        const QStringList keys = zmsg::read<ZMsg::SettingsChanged>(event).value_or(QStringList());
        if (keys.contains(QStringLiteral("EnableEchoRender"))) {
            updateBackground(isVisible());
            updateEchoVisibility(isVisible());
        }
        if (keys.contains(QStringLiteral("OutputTop")))
            applyWindowOverOutputs();
        break;
    }
    case ZMsg::ProjectCloseDone:
        update();
        break;
    case ZMsg::ShowProgramEcho: {
        // Only when the named program, or without one any program, is in use
        QList<ZProgramItem *> programs;
        ZProgramItem *given = zmsg::read<ZMsg::ShowProgramEcho>(event);
        if (given) {
            programs << given;
        } else if (ZProgramManager *manager = ZProgramManager::instance()) {
            for (ZProgramItem *program : manager->programs()) {
                if (program->isProgramUsing())
                    programs << program;
            }
        }
        if (!programs.isEmpty())
            ZProgramFlows::outputPreedit();
        break;
    }
    case ZMsg::MonitorModified:
        updateMapping();
        updateEchoRects();
        break;
    case ZMsg::MonitorItemAdded: {
        ZMonitorItem *item = liveItem(zmsg::read<ZMsg::MonitorItemAdded>(event));
        if (!item || !item->isScreen() || item->isZeta() != isZetaStage())
            break;
        updateMapping();
        addScreenEchoRects(item);
        updateEchoRects();
        ZMsgEngine::instance()->subscribe(this, ZMsg::MonitorModified, item);
        ZMsgEngine::instance()->subscribe(this, ZMsg::MonitorItemRemoving, item);
        updateBackground(isVisible());
        updateEchoVisibility(isVisible());
        break;
    }
    case ZMsg::MonitorItemRemoving: {
        ZMonitorItem *item = liveItem(zmsg::read<ZMsg::MonitorItemRemoving>(event));
        if (!item || !item->isScreen())
            break;
        ZMsgEngine::instance()->unsubscribe(this, ZMsg::MonitorModified, item);
        ZMsgEngine::instance()->unsubscribe(this, ZMsg::MonitorItemRemoving, item);
        updateMapping();
        updateBackground(isVisible());
        updateEchoVisibility(isVisible());
        break;
    }
    case ZMsg::StageCreated: {
        ZStageItem *stage = zmsg::read<ZMsg::StageCreated>(event);
        if (!m_stage && isEchoedStage(stage))
            bindStage(stage);
        break;
    }
    case ZMsg::StageRemoved:
        if (m_stage && zmsg::read<ZMsg::StageRemoved>(event) == m_stage)
            unbindStage();
        break;
    case ZMsg::CanvasAdded: {
        const QString senderGuid = zmsg::senderGuidOf<ZMsg::CanvasAdded>(event);
        ZStageItem *sender = senderGuid.isEmpty()
                                 ? qobject_cast<ZStageItem *>(zmsg::senderOf<ZMsg::CanvasAdded>(event))
                                 : dynamic_cast<ZStageItem *>(ZSafeObjectRegistry::instance()->find(senderGuid));
        ZCanvasItem *canvas = zmsg::read<ZMsg::CanvasAdded>(event);
        if (m_stage && sender == m_stage && canvas)
            addCanvasEchoRects(canvas);
        break;
    }
    default:
        QFrame::customEvent(event);
    }
}

void ZProgramEchoWidget::resizeEvent(QResizeEvent *event)
{
    m_surface->setGeometry(0, 0, width(), height());
    if (m_backgroundRect) {
        m_backgroundRect->dstRect() = wholeView(width(), height());
        m_backgroundRect->update(false);
    }
    if (m_stage) {
        updateMapping();
        updateEchoRects();
    }
    emit sizeChanged();
    QFrame::resizeEvent(event);
}

void ZProgramEchoWidget::showEvent(QShowEvent *event)
{
    updateEchoVisibility(true);
    if (m_echoWindow)
        m_echoWindow->setVisible(true);
    QFrame::showEvent(event);
}

void ZProgramEchoWidget::hideEvent(QHideEvent *event)
{
    if (m_echoWindow)
        m_echoWindow->setVisible(false);
    QFrame::hideEvent(event);
}
