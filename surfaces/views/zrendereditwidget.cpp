#include "surfaces/views/zrendereditwidget.h"
#include "base/core/zsafeobjectregistry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <cmath>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvaneframe.h"
#include "model/stage/zcanvasitem.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "engine/core/izorvanerendertarget.h"

#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectframe.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zrendereditwidget {

bool angleIsUpright(float angle)
{
    const double rest = std::fmod(double(angle), 180.0);
    return rest > -0.00001 && rest < 0.00001;
}
} // namespace zrendereditwidget

using namespace zrendereditwidget;

ZRenderEditWidget::ZRenderEditWidget(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    m_pixelRatio = float(qApp ? qApp->devicePixelRatio() : 1.0);
    resetZoomFactors();
    m_collision = new ZRectCollisionDetector(this, this);
    connect(m_xBar, &QScrollBar::valueChanged, this, &ZRenderEditWidget::onScrollPosChanged);
    connect(m_yBar, &QScrollBar::valueChanged, this, &ZRenderEditWidget::onScrollPosChanged);
    setFocusPolicy(Qt::StrongFocus);
    registerShortcuts();
    if (qApp)
        qApp->installEventFilter(this);
    ZMsgEngine::instance()->subscribe(this, ZMsg::PixelRatio);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectOpened);
}

ZRenderEditWidget::~ZRenderEditWidget()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
    setEditObject(nullptr);
    if (ZRenderRectManager *manager = ZRenderRectManager::instance())
        manager->removeRenderRectByOwner(&m_ownedRects);
    delete m_window;
    m_window = nullptr;
}

void ZRenderEditWidget::buildForm()
{
    setObjectName(QStringLiteral("ZRenderEditWidget"));
    setWindowTitle(QStringLiteral("ZRenderEditWidget"));
    resize(917, 524);
    setStyleSheet(QStringLiteral("QWidget#ZRenderEditWidget{background:#2C2D2E;}"));
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);

    m_renderArea = new QFrame(this);
    m_renderArea->setObjectName(QStringLiteral("renderArea"));
    m_renderArea->setStyleSheet(QStringLiteral("background:rgb(0, 0, 0);"));
    m_renderArea->setFrameShape(QFrame::StyledPanel);
    m_renderArea->setFrameShadow(QFrame::Raised);
    m_renderArea->setUpdatesEnabled(false);
    // Mouse events go to the view itself
    m_renderArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_grid->addWidget(m_renderArea, 0, 0);

    m_toolFrame = new QFrame(this);
    m_toolFrame->setObjectName(QStringLiteral("frame"));
    m_toolFrame->setMinimumSize(27, 0);
    m_toolFrame->setMaximumSize(27, 16777215);
    m_toolFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_toolFrame->setStyleSheet(QStringLiteral("QFrame#frame{background-color:#0B0B0B;}"));
    m_toolLayout = new QVBoxLayout(m_toolFrame);
    m_toolLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_toolLayout->setSpacing(3);
    m_toolLayout->setContentsMargins(0, 5, 0, 5);
    m_toolLayout->addItem(new QSpacerItem(20, 492, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_grid->addWidget(m_toolFrame, 0, 1);

    m_yBar = new QScrollBar(Qt::Vertical, this);
    m_yBar->setObjectName(QStringLiteral("yAxisScrollbar"));
    m_yBar->setSingleStep(100);
    m_grid->addWidget(m_yBar, 0, 2);
    m_xBar = new QScrollBar(Qt::Horizontal, this);
    m_xBar->setObjectName(QStringLiteral("xAxisScrollbar"));
    m_xBar->setSingleStep(100);
    m_grid->addWidget(m_xBar, 1, 0, 1, 2);
}

void ZRenderEditWidget::setEditObject(ZStageItem *stage)
{
    if (stage) {
        if (m_stage && m_stage != stage)
            setEditObject(nullptr);
        m_stage = stage;
        if (!m_window) {
            m_window = new ZRenderWindow(m_renderArea);
            m_window->setName(stage->name());
            m_window->resize(m_renderArea->width(), m_renderArea->height());
            m_window->applyFPS();
            createIndicators();
        }
        resetZoomFactors();
        setZoomFactor(zoom());
        updateScrollRanges();
        // Canvases whose target was deferred (the background one) get it now, beneath the others
        for (ZCanvasItem *canvas : stage->canvasList(true)) {
            canvas->ensureRenderTarget();
            addCanvasRect(canvas);
        }
        fitView();
        ZMsgEngine::instance()->subscribe(this, ZMsg::CanvasAdded, stage);
        return;
    }
    if (m_stage) {
        if (ZMsgEngine *engine = ZMsgEngine::instance())
            engine->unsubscribe(this, ZMsg::CanvasAdded, m_stage);
    }
    {
        QWriteLocker locker(&m_shownLock);
        m_shown.clear();
    }
    m_editRect = nullptr;
    m_pressedRect = nullptr;
    if (ZRenderRectManager *manager = ZRenderRectManager::instance())
        manager->removeRenderRectByOwner(&m_ownedRects);
    for (ZRenderRectBase *&indicator : m_indicators)
        indicator = nullptr;
    m_multiSelectFrame = nullptr;
    // The stage forgets the window it knew as its edit view's (remote control marks it)
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (m_stage && m_window && registry && registry->isAlive(m_stage) && m_stage->editWindow() == m_window)
        m_stage->setEditWindow(nullptr);
    delete m_window;
    m_window = nullptr;
    m_stage = nullptr;
}

void ZRenderEditWidget::createRenderWindow(const QString &name)
{
    if (m_window)
        return;
    m_window = new ZRenderWindow(m_renderArea);
    m_window->setName(name);
    m_window->resize(m_renderArea->width(), m_renderArea->height());
    m_window->applyFPS();
    createIndicators();
}

void ZRenderEditWidget::setWindowBackColor(uint argb)
{
    if (m_window)
        m_window->setBackColor(argb);
}

void ZRenderEditWidget::setWindowVisible(bool visible)
{
    if (m_window)
        m_window->setVisible(visible);
}

void ZRenderEditWidget::applyWindowFPS()
{
    if (m_window)
        m_window->applyFPS();
}

void ZRenderEditWidget::setUndoStack(QUndoStack *stack)
{
    m_undoStack = stack;
    m_mergeKey = QUuid::createUuid();
}

ZRenderRectBase *ZRenderEditWidget::makeIndicatorFrame(const QString &frameName, quint32 colour, int state, int mode)
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    if (!engine || !manager || !m_window)
        return nullptr;
    IZorvaneFrame *frame = nullptr;
    if (engine->CreateFrame(&frame) < 0 || !frame)
        return nullptr;
    const std::u16string name = frameName.toStdU16String();
    frame->SetName(name.c_str());
    st_FrameProperty look;
    look.color = colour;
    look.lineWidth = state;
    look.lineStyle = mode;
    look.angle = 0;
    look.textSize = 0;
    look.shown = 0;
    look.flags = 0;
    FRAME_PROPERTY sent{};
    sent.color = qint32(colour);
    sent.width = state;
    sent.kind = mode;
    frame->SetFrameProperty(&sent);
    st_RenderRectInfo info;
    info.owner = &m_ownedRects;
    info.srcObj = frame;
    info.dstObj = m_window;
    info.srcType = 2;
    info.dstType = 2;
    info.srcRect = pointRectFromRect(QRectF(0, 0, 1, 1));
    info.dstRect = info.srcRect;
    info.visible = false;
    info.frameProperty = look;
    ZRenderRectBase *rect = manager->addRenderRect(info);
    if (!rect) {
        frame->Release();
        return nullptr;
    }
    rect->setAutoDeleteSrcObj(true);
    rect->setName(QStringLiteral("Frame[%1]->Window[%2]").arg(frameName, m_window->name()));
    return rect;
}

void ZRenderEditWidget::createIndicators()
{
    if (!m_window)
        return;
    for (int i = 0; i < 4; ++i)
        m_indicators[i] = makeIndicatorFrame(QStringLiteral("CollisionIndicator%1").arg(i + 1), 0xffffd33c, 2, 1);
    m_multiSelectFrame = makeIndicatorFrame(QStringLiteral("MultiSelectFrame"), 0xff2687fe, 1, 2);
    if (m_multiSelectFrame) {
        for (PointD &corner : m_multiSelectFrame->srcRect().pt)
            corner = PointD{-10, -10};
        for (PointD &corner : m_multiSelectFrame->dstRect().pt)
            corner = PointD{-10, -10};
        m_multiSelectFrame->update(false);
    }
}

void ZRenderEditWidget::addCanvasRect(ZCanvasItem *canvas)
{
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    if (!canvas || !m_window || !manager || !canvas->renderTarget())
        return;
    // One rectangle a canvas: a canvas whose target came late is added when it comes
    IZorvaneRenderObject *source = canvas->renderTarget();
    if (m_ownedRects.findRenderRect([source](ZRenderRectBase *rect) { return rect->info().srcObj == source; }))
        return;
    const int width = int(m_renderArea->width() * m_pixelRatio);
    const int height = int(m_renderArea->height() * m_pixelRatio);
    st_RenderRectInfo info;
    info.owner = &m_ownedRects;
    info.srcObj = canvas->renderTarget();
    info.dstObj = m_window;
    info.srcType = 1;
    info.dstType = 2;
    info.dstRect = pointRectMakeRotated(PointD{0, 0}, 0, float(width), float(height));
    info.srcRect = mapToCanvas(info.dstRect);
    info.mode = 1;
    if (ZRenderRectBase *rect = manager->addRenderRect(info))
        rect->setName(QStringLiteral("Canvas[%1]->Window[%2]").arg(canvas->name(), m_window->name()));
}

QSharedPointer<RenderExtraInfo> ZRenderEditWidget::record(ZRenderRectBase *rect) const
{
    QReadLocker locker(&m_recordsLock);
    return m_records.value(rect);
}

void ZRenderEditWidget::subscribeRect(ZRenderRectBase *rect, bool allMessages)
{
    ZMsgEngine *engine = ZMsgEngine::instance();
    engine->subscribe(this, ZMsg::RectRemoving, rect);
    engine->subscribe(this, ZMsg::RectChanged, rect);
    if (allMessages) {
        engine->subscribe(this, ZMsg::RectVisibility, rect);
        engine->subscribe(this, ZMsg::RectFrame, rect);
    }
}

void ZRenderEditWidget::unsubscribeRect(ZRenderRectBase *rect)
{
    ZMsgEngine *engine = ZMsgEngine::instance();
    if (!engine)
        return;
    for (int id : {ZMsg::RectRemoving, ZMsg::RectChanged, ZMsg::RectVisibility, ZMsg::RectFrame})
        engine->unsubscribe(this, id, rect);
}

void ZRenderEditWidget::adoptUnowned(ZRenderRectBase *rect)
{
    if (rect->owner())
        return;
    rect->info().owner = &m_ownedRects;
    m_ownedRects.ZRenderRectOwner::addRenderRect(rect);
}

bool ZRenderEditWidget::addRenderRect(ZRenderRectBase *rect, int category, int flags, bool bindToView, bool addFrame)
{
    if (!rect)
        return false;
    adoptUnowned(rect);
    {
        QWriteLocker locker(&m_shownLock);
        if (m_shown.contains(rect)) {
            setRectFlags(rect, flags);
            return true;
        }
        if (bindToView && rect->info().dstType != 2 && m_window) {
            rect->setEditMode(0);
            rect->info().dstObj = m_window;
            rect->info().dstType = 2;
            rect->info().mapper = this;
            rect->update(true);
        }
        if (addFrame && !rect->renderFrame() && m_window) {
            rect->info().mapper = this;
            rect->info().frameTarget = m_window;
            rect->addFrame(rect->frameProperty());
        }
        m_shown.append(rect);
        QWriteLocker records(&m_recordsLock);
        auto extra = QSharedPointer<RenderExtraInfo>::create();
        extra->category = category;
        m_records.insert(rect, extra);
    }
    subscribeRect(rect, true);
    setRectFlags(rect, flags);
    return true;
}

bool ZRenderEditWidget::insertRenderRect(ZRenderRectBase *rect, int category, int flags, int position)
{
    if (!rect)
        return false;
    adoptUnowned(rect);
    {
        QWriteLocker locker(&m_shownLock);
        if (m_shown.contains(rect)) {
            setRectFlags(rect, flags);
            return true;
        }
        m_shown.insert(qBound(0, position, m_shown.size()), rect);
        QWriteLocker records(&m_recordsLock);
        auto extra = QSharedPointer<RenderExtraInfo>::create();
        extra->category = category;
        extra->editFlags = flags;
        m_records.insert(rect, extra);
    }
    m_collision->addRect(rect, 1, 255);
    subscribeRect(rect, false);
    return true;
}

bool ZRenderEditWidget::removeRenderRect(ZRenderRectBase *rect)
{
    if (!rect)
        return false;
    {
        QWriteLocker locker(&m_shownLock);
        if (!m_shown.contains(rect))
            return true;
        unsubscribeRect(rect);
        if (isRectSelected(rect)) {
            m_selection.removeAll(rect);
            for (ZRenderRectFrame *grid : rect->gridItems())
                removeRenderRect(grid);
        }
        if (rect == m_pressedRect)
            m_pressedRect = nullptr;
        {
            QWriteLocker records(&m_recordsLock);
            m_records.remove(rect);
        }
        rect->setSelected(false);
        m_shown.removeAll(rect);
        m_selection.removeAll(rect);
        m_collision->removeRect(rect->id());
    }
    // Outside the list's lock: the change is announced, and its slots read the lists (a read lock
    // is never granted to the thread holding the write lock)
    if (rect == m_editRect)
        setEditRect(nullptr);
    return true;
}

void ZRenderEditWidget::setRectFlags(ZRenderRectBase *rect, int flags)
{
    if (!rect)
        return;
    {
        QWriteLocker locker(&m_recordsLock);
        if (const auto extra = m_records.value(rect))
            extra->editFlags = flags;
    }
    if (flags & RenderExtraInfo::Snaps) {
        m_collision->addRect(rect, 1, 255);
        m_collision->setSnapFlags(rect->id(), rect->isSpecialEdit() ? 1 : 255);
    } else {
        m_collision->removeRect(rect->id());
    }
    int mode = rect->frameProperty().editMode() & ~3;
    if (flags & RenderExtraInfo::Resizable)
        mode |= 1;
    if (flags & RenderExtraInfo::Rotatable)
        mode |= 2;
    rect->setEditMode(mode);
}

int ZRenderEditWidget::rectFlags(ZRenderRectBase *rect) const
{
    const auto extra = record(rect);
    return extra ? extra->editFlags : RenderExtraInfo::All;
}

bool ZRenderEditWidget::testRectFlags(ZRenderRectBase *rect, int mask) const
{
    const auto extra = record(rect);
    return extra && (extra->editFlags & mask);
}

int ZRenderEditWidget::rectCategory(ZRenderRectBase *rect) const
{
    const auto extra = record(rect);
    return extra ? extra->category : 0;
}

int ZRenderEditWidget::snapFlagsForAngle(ZRenderRectBase *rect) const
{
    return angleIsUpright(rect->angle()) ? 255 : 1;
}

void ZRenderEditWidget::setRectVisible(ZRenderRectBase *rect, bool visible)
{
    if (!isRectShownInList(rect))
        return;
    rect->setVisible(visible, true);
    rect->setFrameVisible(visible, false);
    if (visible) {
        m_collision->setSnapFlags(rect->id(), snapFlagsForAngle(rect));
    } else {
        m_collision->setSnapFlags(rect->id(), 0);
        if (rect == m_editRect)
            setEditRect(nullptr);
    }
}

void ZRenderEditWidget::setRectLocked(ZRenderRectBase *rect, bool locked)
{
    const auto extra = record(rect);
    if (!extra)
        return;
    setRectSelected(rect, !locked, false);
    if (rect == m_editRect && locked)
        setEditRect(nullptr);
    else
        rect->setEditEnabled(!locked);
    extra->locked = locked;
}

void ZRenderEditWidget::renameRect(ZRenderRectBase *rect, const QString &name)
{
    const auto extra = record(rect);
    if (extra && extra->renamable && isRectShownInList(rect))
        rect->setName(name);
}

bool ZRenderEditWidget::isRectShownInList(ZRenderRectBase *rect) const
{
    QReadLocker locker(&m_shownLock);
    return rect && m_shown.contains(rect);
}

bool ZRenderEditWidget::isRectShown(ZRenderRectBase *rect) const
{
    return isRectShownInList(rect) && rect->isVisible();
}

bool ZRenderEditWidget::isRectLocked(ZRenderRectBase *rect) const
{
    const auto extra = record(rect);
    return extra && extra->locked;
}

bool ZRenderEditWidget::isRectSelected(ZRenderRectBase *rect) const
{
    const auto extra = record(rect);
    return extra && extra->selected;
}

void ZRenderEditWidget::moveRectInOrder(ZRenderRectBase *rect, int position, int categoryMask)
{
    QWriteLocker locker(&m_shownLock);
    const int from = m_shown.indexOf(rect);
    if (!rect || from < 0)
        return;
    QWriteLocker records(&m_recordsLock);
    int counted = 0;
    int index = 0;
    for (; index < m_shown.size(); ++index) {
        auto &extra = m_records[m_shown.at(index)];
        if (!extra)
            extra = QSharedPointer<RenderExtraInfo>::create();
        if (extra->category & categoryMask) {
            if (counted == position)
                break;
            ++counted;
        }
    }
    if (index >= 0 && index < m_shown.size())
        m_shown.move(from, index);
}

void ZRenderEditWidget::moveRectToTop(ZRenderRectBase *rect)
{
    int count = 0;
    {
        QReadLocker locker(&m_shownLock);
        count = m_shown.size();
    }
    moveRectInOrder(rect, count - 1, 255);
}

int ZRenderEditWidget::indexOfRect(ZRenderRectBase *rect) const
{
    QReadLocker locker(&m_shownLock);
    return m_shown.indexOf(rect);
}

void ZRenderEditWidget::setRectSelected(ZRenderRectBase *rect, bool selected, bool force)
{
    QWriteLocker locker(&m_recordsLock);
    const auto extra = m_records.value(rect);
    if (!extra)
        return;
    const bool changed = extra->selected != selected;
    if (!force && !changed)
        return;
    rect->setSelected(selected);
    extra->selected = selected;
    if (!selected)
        m_selection.removeAll(rect);
    else if (!m_selection.contains(rect))
        m_selection.append(rect);
    if (changed)
        emit renderRectSelectStateChangedSignal(rect, selected);
}

void ZRenderEditWidget::toggleRectSelected(ZRenderRectBase *rect)
{
    setRectSelected(rect, !isRectSelected(rect), false);
}

void ZRenderEditWidget::keepSelected(const QList<ZRenderRectBase *> &keep)
{
    QWriteLocker locker(&m_selectionLock);
    const QList<ZRenderRectBase *> selected = m_selection;
    for (ZRenderRectBase *rect : selected) {
        if (!keep.contains(rect))
            setRectSelected(rect, false, false);
    }
}

void ZRenderEditWidget::setEditRect(ZRenderRectBase *rect)
{
    if (rect && rect == m_editRect) {
        rect->setEditEnabled(isRectSelected(rect) && !rect->isLocked());
        return;
    }
    if (rect == m_editRect)
        return;
    if (m_editRect && isRectShownInList(m_editRect)) {
        m_editRect->setEditEnabled(false);
        m_editRect->setWidgetBindEnabled(false);
    }
    m_editRect = rect;
    if (rect)
        rect->setEditEnabled(isRectSelected(rect) && !rect->isLocked());
    emit currentRenderRectChanged(rect);
    if (rect)
        rect->setWidgetBindEnabled(true);
}

QList<ZRenderRectBase *> ZRenderEditWidget::renderRects(const RectFilter &filter) const
{
    QReadLocker locker(&m_shownLock);
    QList<ZRenderRectBase *> found;
    for (ZRenderRectBase *rect : m_shown) {
        if (!filter || filter(rect))
            found << rect;
    }
    return found;
}

QList<ZRenderRectBase *> ZRenderEditWidget::selectedRects(const RectFilter &filter) const
{
    QReadLocker locker(&m_selectionLock);
    QList<ZRenderRectBase *> found;
    for (ZRenderRectBase *rect : m_selection) {
        if (!filter || filter(rect))
            found << rect;
    }
    return found;
}

int ZRenderEditWidget::countRects(const RectFilter &filter) const
{
    return renderRects(filter).size();
}

ZRenderRectBase *ZRenderEditWidget::firstRect(const RectFilter &filter) const
{
    const QList<ZRenderRectBase *> found = renderRects(filter);
    return found.isEmpty() ? nullptr : found.first();
}

ZRenderRectBase *ZRenderEditWidget::rectAt(const QPointF &viewPoint, const RectFilter &filter) const
{
    const QPointF point = mapWidgetToCanvas(viewPoint);
    QReadLocker locker(&m_shownLock);
    ZRenderRectBase *first = nullptr;
    for (int i = m_shown.size() - 1; i >= 0; --i) {
        ZRenderRectBase *rect = m_shown.at(i);
        if ((filter && !filter(rect)) || !rect->isVisible() || !rect->isFrameVisible()
            || !pointRectContains(rect->dstRect(), point))
            continue;
        if (rect->info().dstType == 2)
            return rect;
        if (!first)
            first = rect;
    }
    return first;
}

QList<ZRenderRectBase *> ZRenderEditWidget::rectsAt(const QPointF &viewPoint, const RectFilter &filter) const
{
    const QPointF point = mapWidgetToCanvas(viewPoint);
    QReadLocker locker(&m_shownLock);
    QList<ZRenderRectBase *> windows;
    QList<ZRenderRectBase *> others;
    for (int i = m_shown.size() - 1; i >= 0; --i) {
        ZRenderRectBase *rect = m_shown.at(i);
        if ((filter && !filter(rect)) || !pointRectContains(rect->dstRect(), point))
            continue;
        (rect->info().dstType == 2 ? windows : others) << rect;
    }
    return windows + others;
}

ZRenderRectBase *ZRenderEditWidget::rectUnderCursor(const RectFilter &filter) const
{
    return rectAt(mapFromGlobal(QCursor::pos()), filter);
}

bool ZRenderEditWidget::isCursorOverRect(ZRenderRectBase *rect) const
{
    if (!rect)
        return false;
    return pointRectContains(mapCanvasToWidget(rect->dstRect()), mapFromGlobal(QCursor::pos()));
}

bool ZRenderEditWidget::isCursorOnCanvas() const
{
    const QPointF point = mapWidgetToCanvas(mapFromGlobal(QCursor::pos()));
    return QRectF(0, 0, m_canvasWidth, m_canvasHeight).contains(point);
}

void ZRenderEditWidget::addToolButton(const QString &picture, const QString &toolTip, const std::function<void()> &callback)
{
    auto *button = new ZUILIB::ZToolButton(m_toolFrame);
    button->setFixedSize(28, 28);
    ZUILIB::setButtonImageFile(button, picture);
    button->setToolTip(toolTip);
    connect(button, &QAbstractButton::clicked, this, [callback]() {
        if (callback)
            callback();
    });
    m_toolLayout->addWidget(button);
}

void ZRenderEditWidget::addToolWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->setParent(this);
    widget->setFixedSize(28, 28);
    m_toolLayout->addWidget(widget);
}

void ZRenderEditWidget::refreshRectSnapping(ZRenderRectBase *rect)
{
    if (!isRectShownInList(rect))
        return;
    m_collision->updateRect(rect->id(), rect->dstRect());
    int flags = 0;
    if (rect->collisionChecked() && rect->isVisible()) {
        flags = snapFlagsForAngle(rect);
        if (rect->isSpecialEdit())
            flags &= ~2;
    }
    m_collision->setSnapFlags(rect->id(), flags);
    for (ZRenderRectFrame *grid : rect->gridItems())
        m_collision->updateRect(grid->id(), rect->gridRect(grid));
}

void ZRenderEditWidget::customEvent(QEvent *event)
{
    const int id = int(event->type());
    switch (id) {
    case ZMsg::PixelRatio: {
        const auto ratio = zmsg::read<ZMsg::PixelRatio>(event);
        if (!ratio || int(m_pixelRatio) == *ratio)
            return;
        m_pixelRatio = float(*ratio);
        resetZoomFactors();
        fitView();
        return;
    }
    case ZMsg::ProjectOpened:
        fitView();
        return;
    case ZMsg::RectRemoving:
        if (ZRenderRectBase *rect = zmsg::read<ZMsg::RectRemoving>(event))
            removeRenderRect(rect);
        return;
    case ZMsg::RectChanged:
    case ZMsg::RectVisibility:
    case ZMsg::RectFrame: {
        // Moved, shown or hidden, framed: the rectangle is the payload
        ZRenderRectBase *rect = id == ZMsg::RectChanged      ? zmsg::read<ZMsg::RectChanged>(event)
                                : id == ZMsg::RectVisibility ? zmsg::read<ZMsg::RectVisibility>(event)
                                                             : zmsg::read<ZMsg::RectFrame>(event);
        if (rect)
            refreshRectSnapping(rect);
        return;
    }
    case ZMsg::CanvasAdded: {
        if (!m_stage || zmsg::senderOf<ZMsg::CanvasAdded>(event) != m_stage)
            return;
        if (ZCanvasItem *canvas = zmsg::read<ZMsg::CanvasAdded>(event))
            addCanvasRect(canvas);
        return;
    }
    default:
        return;
    }
}

bool ZRenderEditWidget::eventFilter(QObject *watched, QEvent *event)
{
    ZConfiger *config = nullptr;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        config = ZConfiger::instance();
        if (key->key() == Qt::Key_Alt || (key->modifiers() & Qt::AltModifier))
            config->setConfigValue(QStringLiteral("RT_AltKeyPress"), true);
        if (key->key() == Qt::Key_Shift || (key->modifiers() & Qt::ShiftModifier))
            config->setConfigValue(QStringLiteral("RT_ShiftKeyPress"), true);
        break;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        config = ZConfiger::instance();
        if (key->key() == Qt::Key_Alt || !(key->modifiers() & Qt::AltModifier))
            config->setConfigValue(QStringLiteral("RT_AltKeyPress"), false);
        if (key->key() == Qt::Key_Shift || !(key->modifiers() & Qt::ShiftModifier))
            config->setConfigValue(QStringLiteral("RT_ShiftKeyPress"), false);
        break;
    }
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        config = ZConfiger::instance();
        config->setConfigValue(QStringLiteral("RT_AltKeyPress"), bool(drag->keyboardModifiers() & Qt::AltModifier));
        config->setConfigValue(QStringLiteral("RT_ShiftKeyPress"), bool(drag->keyboardModifiers() & Qt::ShiftModifier));
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ZRenderEditWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = m_menuFactory ? m_menuFactory() : nullptr;
    if (menu) {
        if (!actions().isEmpty())
            menu->addActions(actions());
        menu->exec(event->globalPos());
        delete menu;
        return;
    }
    if (!m_menuFactory && !actions().isEmpty()) {
        QMenu plain;
        plain.addActions(actions());
        plain.exec(event->globalPos());
    }
}

void ZRenderEditWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (dragEnterFilter && dragEnterFilter(this, event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZRenderEditWidget::dropEvent(QDropEvent *event)
{
    if (dropHandler && dropHandler(this, event))
        event->accept();
    else
        event->ignore();
}
