// The editor page's render rects, image makers and refresh operations.
#include "surfaces/views/zdeformergepage.h"

#include <QComboBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QAbstractButton>

#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimagewarp.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/core/izorvaneframe.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/stage/st_monitoredititem.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zdeformergemanager.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "model/projector/zrenderimagemaker.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"

namespace {

const quint32 kViewColours[] = {0xffffffff, 0xffffffff, 0xff000000, 0xffff0000, 0xff00ff00, 0xff0000ff};

PointRect wholeRect(const QSize &size)
{
    return pointRectFromRect(QRectF(0, 0, size.width(), size.height()));
}

// Several rect changes in one engine frame.
struct UpdateBracket {
    UpdateBracket()
    {
        if ((engine = ZShowEngine::player()))
            engine->BeginUpdate();
    }
    ~UpdateBracket()
    {
        if (engine)
            engine->EndUpdate();
    }
    IVideoPlayerCOM *engine = nullptr;
};

template <class T>
QList<T *> alive(const QList<QPointer<T>> &list)
{
    QList<T *> out;
    for (const QPointer<T> &item : list)
        if (item)
            out << item.data();
    return out;
}

} // namespace

quint32 ZDeforMergePage::darkCompensationColour(int level)
{
    // level × 255 ÷ 100 in whole numbers, as the screens apply it
    const quint32 g = quint32(qBound(0, level * 255 / 100, 255));
    return 0xff000000u + g * 0x10000u + g * 0x100u + g;
}

QList<ZRenderRectBase *> ZDeforMergePage::warpEditorRects() const
{
    return alive(m_warpRects);
}

QList<ZRenderRectBase *> ZDeforMergePage::blendEditorRects() const
{
    return alive(m_blendRects);
}

QSize ZDeforMergePage::warpViewSize() const
{
    return m_warpView->size();
}

QList<ZRenderRectBase *> ZDeforMergePage::outputRects() const
{
    if (!m_monitor)
        return {};
    return m_monitor->getRenderRectList([](ZRenderRectBase *rect) { return rect->info().mode == 4; });
}

PointRect ZDeforMergePage::screenRectOnCanvas() const
{
    if (const std::shared_ptr<st_MonitorEditItem> item = m_screenItem.lock()) {
        if (item->layoutRect)
            return item->layoutRect->dstRect();
    }
    return m_monitor ? m_monitor->getInfo().position : PointRect{};
}

PointRect ZDeforMergePage::screenRectInOutput() const
{
    if (!m_monitor)
        return {};
    PointRect rect = m_monitor->getInfo().posInSrceenMangeDlg;
    QList<ZMonitorItem *> outputs;
    if (ZMonitorManager *monitors = MonitorManagerGetter())
        monitors->monitorsOfScreen(m_monitor.data(), outputs, true);
    if (!outputs.isEmpty()) {
        const PointD origin = outputs.first()->getInfo().posInSrceenMangeDlg.pt[0];
        for (PointD &corner : rect.pt) {
            corner.x -= origin.x;
            corner.y -= origin.y;
        }
    }
    return rect;
}

QList<ZRenderRectBase *> ZDeforMergePage::addCanvasRects(ZRenderWindow *window, const PointRect &destination, int mode)
{
    QList<ZRenderRectBase *> made;
    if (!m_stage || !m_monitor || !window)
        return made;
    const PointRect source = screenRectOnCanvas();
    for (ZCanvasItem *canvas : m_stage->canvasList(false)) {
        if (!canvas || !canvas->renderTarget())
            continue;
        st_RenderRectInfo info;
        info.owner = m_monitor.data();
        info.srcObj = canvas->renderTarget();
        info.srcType = 1;
        info.dstObj = window;
        info.dstType = 2;
        info.srcRect = source;
        info.dstRect = destination;
        info.mode = mode;
        ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
        if (!rect)
            continue;
        rect->setName(QStringLiteral("Canvas[%1(%2)]->Window[%3]").arg(canvas->name(), m_monitor->getInfo().name, window->name()));
        made << rect;
    }
    return made;
}

void ZDeforMergePage::buildWarpCanvasRects()
{
    for (ZRenderRectBase *rect : addCanvasRects(m_warpWindow, wholeRect(warpViewSize()), 6)) {
        rect->setVisible(m_btnViewImage->isChecked(), true);
        m_warpRects << rect;
    }
}

void ZDeforMergePage::buildBlendCanvasRects()
{
    const int level = m_monitor ? m_monitor->getInfo().darkCompensate : 0;
    for (ZRenderRectBase *rect : addCanvasRects(m_blendWindow, m_pictureArea, 7)) {
        rect->setVisible(true, true);
        rect->setDarkCompensate(level != 0, darkCompensationColour(level));
        m_blendRects << rect;
    }
}

ZRenderRectBase *ZDeforMergePage::addEditorImageRect(IZorvaneFile *file, bool warpWindow)
{
    if (!file)
        return nullptr;
    ZRenderWindow *window = warpWindow ? m_warpWindow : m_blendWindow;
    st_RenderRectInfo info;
    info.owner = this;
    info.srcObj = file;
    info.srcType = 0;
    info.dstObj = window;
    info.dstType = 2;
    info.dstRect = warpWindow ? wholeRect(warpViewSize()) : m_adjustArea;
    info.mode = 6;
    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    if (!rect)
        return nullptr;
    rect->setName(QStringLiteral("File[DeoreMergeGrid]->Window[%1]").arg(window->name()));
    rect->setVisible(true, true);
    return rect;
}

ZRenderRectBase *ZDeforMergePage::addOutputImageRect(IZorvaneFile *file)
{
    const QList<ZRenderRectBase *> outputs = outputRects();
    if (!file || outputs.isEmpty())
        return nullptr;
    st_RenderRectInfo info;
    info.owner = this;
    info.srcObj = file;
    info.srcType = 0;
    info.dstObj = outputs.first()->info().dstObj;
    info.dstType = 2;
    info.dstRect = screenRectInOutput();
    info.mode = 6;
    info.visible = false;
    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    if (!rect)
        return nullptr;
    ZAbstractRenderObject *target = info.dstObj.object();
    rect->setName(QStringLiteral("File[DeoreMergeGridOutput]->Window[%1]").arg(target ? target->name() : QString()));
    rect->setVisible(false, true);
    return rect;
}

void ZDeforMergePage::loadEditObjects()
{
    ZDeforMergeManager *manager = ZDeforMergeManager::instance();
    const QSize view = warpViewSize();
    m_warp = manager->warpOf(m_monitor.data());
    m_blend = manager->blendOf(m_monitor.data());
    if (m_warp)
        m_warp->ChangeRange(view.width(), view.height());
    else
        m_warp = std::make_shared<CImageLinearWarp>(view.width(), view.height(), 1.77f);
    setAdjustModeFromWarp();
    {
        const QSignalBlocker block(m_gridColor);
        unsigned char r = 0, g = 0, b = 0;
        m_warp->GetGridColor(&r, &g, &b);
        m_gridColor->setCurrentIndex(findGridColorIndex(r, g, b));
    }
    if (m_blend) {
        m_blend->ChangeRange(1920, 1080);
        m_blend->ChangeToDefaultMode();
    } else {
        const st_MonitorInfoStru &record = m_monitor->getInfo();
        m_blend = std::make_shared<CColorAdjust>(int(record.width), int(record.height), 1920, 1080);
        manager->watchMergeSize(m_monitor.data());
    }
    int blendW = 0, blendH = 0;
    m_blend->GetImageSize(&blendW, &blendH);

    m_outputGridMaker = QSharedPointer<ZDeforGridOutputRender>::create(m_warp);
    if (IZorvaneFile *file = m_outputGridMaker->coreFile()) {
        manager->watchOutputRenderCore(file, m_outputGridMaker);
        m_outputGridRect = addOutputImageRect(file);
    }
    m_outputAdjustMaker = QSharedPointer<ZMergeAdjustOutputRender>::create(m_blend, blendW, blendH);
    if (IZorvaneFile *file = m_outputAdjustMaker->coreFile()) {
        manager->watchOutputRenderCore(file, m_outputAdjustMaker);
        m_outputBlendRect = addOutputImageRect(file);
    }
    applyWarpMapToOutput();
    applyWarpMapToEditor();
    refreshWarpView();
    m_warpWinMaker = QSharedPointer<ZDeforGridWinRender>::create(m_warp, view.width(), view.height());
    if (IZorvaneFile *file = m_warpWinMaker->coreFile()) {
        manager->watchWinRenderCore(file, m_warpWinMaker);
        m_warpGridRect = addEditorImageRect(file, true);
    }
    m_blendWinMaker = QSharedPointer<ZMergeAdjustWinRender>::create(m_blend, 1920, 1080);
    if (IZorvaneFile *file = m_blendWinMaker->coreFile()) {
        manager->watchWinRenderCore(file, m_blendWinMaker);
        m_adjustRect = addEditorImageRect(file, false);
    }
    updateOutputPictures();
}

void ZDeforMergePage::setAdjustModeFromWarp()
{
    if (!m_warp)
        return;
    int index = -1;
    switch (m_warp->GetWarpType()) {
    case Complex:
        index = 2;
        break;
    case Projection:
        index = 1;
        break;
    case Linear:
        index = 0;
        break;
    case Barrel:
        index = 3;
        break;
    default:
        break;
    }
    if (index < 0)
        return;
    const QSignalBlocker block(m_adjustMode);
    m_adjustMode->setCurrentIndex(index);
}

void ZDeforMergePage::createRangeFrame()
{
    IVideoPlayerCOM *engine = ZShowEngine::player();
    IZorvaneFrame *frame = nullptr;
    if (!engine || engine->CreateFrame(&frame) < 0 || !frame)
        return;
    FRAME_PROPERTY look{};
    look.color = qint32(0xff3c3d41u);
    look.width = 2;
    look.kind = 1;
    look.angle = 0;
    look.decorations = 0;
    look.passIndex = 1;
    look.selectedHandle = 0;
    frame->SetFrameProperty(&look);
    st_RenderRectInfo info;
    info.owner = this;
    info.srcObj = frame;
    info.srcType = 2;
    info.dstObj = m_warpWindow;
    info.dstType = 2;
    info.frameTarget = m_warpWindow;
    info.editEnabled = true;
    info.visible = true;
    info.mode = 0;
    ZRenderRectBase *rect = ZRenderRectManager::instance()->addRenderRect(info);
    if (!rect) {
        frame->Release();
        return;
    }
    rect->setAutoDeleteSrcObj(true);
    m_rangeFrameRect = rect;
    updateRangeFrame();
}

void ZDeforMergePage::applyWarpMapTo(const QList<ZRenderRectBase *> &rects)
{
    if (!m_warp)
        return;
    m_warpMap = MEMORY_IMAGE_INFO{};
    m_warpMap.pixels = reinterpret_cast<const uint8_t *>(m_warp->GetWarpMap());
    m_warpMap.width = 129;
    m_warpMap.height = 129;
    for (ZRenderRectBase *rect : rects) {
        rect->setDeforMergeEnable(true);
        rect->setDeforMapImage(m_warpMap);
    }
}

void ZDeforMergePage::applyWarpMapToEditor()
{
    applyWarpMapTo(warpEditorRects());
}

void ZDeforMergePage::applyWarpMapToOutput()
{
    applyWarpMapTo(outputRects());
}

void ZDeforMergePage::applyBlendMap()
{
    if (!m_blend)
        return;
    const QList<ZRenderRectBase *> editors = blendEditorRects();
    if (editors.isEmpty())
        return;
    int w = 0, h = 0;
    m_blend->GetImageSize(&w, &h);
    m_alphaMap = MEMORY_IMAGE_INFO{};
    m_alphaMap.pixels = m_blend->GetAlphaMap();
    m_alphaMap.width = w;
    m_alphaMap.height = h;
    for (ZRenderRectBase *rect : editors + outputRects()) {
        rect->setDeforMergeEnable(true);
        rect->setMergeMapImage(m_alphaMap);
    }
}

void ZDeforMergePage::fitToWarpView(ZRenderRectBase *rect)
{
    if (!rect)
        return;
    rect->dstRect() = wholeRect(warpViewSize());
    rect->update(false);
}

void ZDeforMergePage::refreshWarpView()
{
    {
        UpdateBracket bracket;
        for (ZRenderRectBase *rect : warpEditorRects())
            fitToWarpView(rect);
        fitToWarpView(m_warpGridRect.data());
    }
    updateOutputWarpDstRects();
    updateEditorWarpDstRects();
}

void ZDeforMergePage::updateEditorWarpDstRects()
{
    if (!m_monitor)
        return;
    const PointRect whole = wholeRect(warpViewSize());
    for (ZRenderRectBase *rect : m_monitor->getRenderRectList([](ZRenderRectBase *r) { return r->info().mode == 6; }))
        rect->setDeforMapDstRect(whole);
}

void ZDeforMergePage::updateOutputWarpDstRects()
{
    if (!m_warp)
        return;
    float x = 0, y = 0, w = 1, h = 1;
    m_warp->GetOriRangeRatio(&x, &y, &w, &h);
    for (ZRenderRectBase *rect : outputRects())
        rect->setDeforMapDstRect(ZDeforMergeManager::adapteDstRect(x, y, w, h, rect->dstRect()));
}

void ZDeforMergePage::updateRangeFrame()
{
    if (!m_warp || !m_rangeFrameRect)
        return;
    float x = 0, y = 0, w = 1, h = 1;
    m_warp->GetOriRangeRatio(&x, &y, &w, &h);
    const QSize view = warpViewSize();
    m_rangeFrameRect->dstRect() = pointRectFromRect(QRectF(view.width() * x, view.height() * y, view.width() * w, view.height() * h));
    m_rangeFrameRect->update(false);
}

void ZDeforMergePage::resizeWarpGridImage()
{
    const QSize view = warpViewSize();
    if (!m_warpWinMaker || view.width() <= 0 || view.height() <= 0)
        return;
    m_warpWinMaker->resize(view.width(), view.height());
    applyWarpMapToEditor();
}

void ZDeforMergePage::onWarpViewResized()
{
    if (!m_monitor || !m_warpWindow)
        return;
    m_warpWindow->resize(m_warpView->width(), m_warpView->height());
    resizeWarpGridImage();
    applyWarpMapToOutput();
    updateOutputWarpDstRects();
    UpdateBracket bracket;
    for (ZRenderRectBase *rect : warpEditorRects())
        fitToWarpView(rect);
    fitToWarpView(m_warpGridRect.data());
    updateRangeFrame();
    updateEditorWarpDstRects();
}

void ZDeforMergePage::onBlendViewResized()
{
    if (!m_monitor || !m_blendWindow)
        return;
    m_blendWindow->resize(m_blendView->width(), m_blendView->height());
    const QVector<PointRect> areas = ZDeforMergeManager::adaptePointRectWithSacale(m_blendView->width(), m_blendView->height());
    m_adjustArea = areas.value(0);
    m_pictureArea = areas.value(1);
    float w = 0, h = 0;
    pointRectSize(m_adjustArea, &w, &h);
    const QList<ZRenderRectBase *> editors = blendEditorRects();
    if (editors.isEmpty())
        return;
    UpdateBracket bracket;
    for (ZRenderRectBase *rect : editors) {
        rect->dstRect() = m_pictureArea;
        rect->update(false);
    }
    if (m_adjustRect) {
        m_adjustRect->dstRect() = m_adjustArea;
        m_adjustRect->update(false);
    }
    if (m_blendWinMaker && w >= 1 && h >= 1)
        m_blendWinMaker->resize(int(w), int(h));
}

void ZDeforMergePage::rebindWarp()
{
    if (!m_warp)
        return;
    // The stage builds and re-applies from the manager's entry: it takes the new object at once
    if (m_monitor)
        ZDeforMergeManager::instance()->useEditedWarp(m_monitor.data(), m_warp);
    const QSize view = warpViewSize();
    if (m_warpWinMaker) {
        m_warpWinMaker->setWarp(m_warp);
        m_warpWinMaker->resize(view.width(), view.height());
    }
    if (m_outputGridMaker)
        m_outputGridMaker->setWarp(m_warp);
    {
        const QSignalBlocker block(m_gridColor);
        unsigned char r = 0, g = 0, b = 0;
        m_warp->GetGridColor(&r, &g, &b);
        m_gridColor->setCurrentIndex(findGridColorIndex(r, g, b));
    }
    applyWarpMapToOutput();
    applyWarpMapToEditor();
    refreshWarpView();
    updateRangeFrame();
}

void ZDeforMergePage::applyViewColourToEditor()
{
    if (!m_monitor)
        return;
    const int index = m_mergeView->currentIndex();
    for (ZRenderRectBase *rect : m_monitor->getRenderRectList([](ZRenderRectBase *r) { return r->info().mode == 7; }))
        rect->setForeColor(index > 0, kViewColours[qBound(0, index, 5)]);
}

void ZDeforMergePage::applyViewColourToOutput(bool clear)
{
    const int index = m_mergeView ? m_mergeView->currentIndex() : 0;
    const bool blendPage = m_stack && m_stack->currentIndex() == 1;
    for (ZRenderRectBase *rect : outputRects()) {
        if (clear)
            rect->setForeColor(false, 0xffffffff);
        else
            rect->setForeColor(blendPage && index > 0, kViewColours[qBound(0, index, 5)]);
    }
}

void ZDeforMergePage::applyDarkCompensation(int level)
{
    if (!m_monitor)
        return;
    m_monitor->getInfo().darkCompensate = level;
    if (const std::shared_ptr<st_MonitorEditItem> item = m_screenItem.lock())
        item->info.darkCompensate = level;
    const quint32 colour = darkCompensationColour(level);
    for (int mode : {4, 7})
        for (ZRenderRectBase *rect : m_monitor->getRenderRectList([mode](ZRenderRectBase *r) { return r->info().mode == mode; }))
            rect->setDarkCompensate(level != 0, colour);
}

void ZDeforMergePage::updateOutputPictures()
{
    if (!m_outputGridRect || !m_outputBlendRect)
        return;
    const bool on = m_btnGridlineOut->isChecked();
    const int index = m_stack->currentIndex();
    m_outputGridRect->setVisible(on && index == 0, true);
    m_outputBlendRect->setVisible(on && index == 1, true);
}

void ZDeforMergePage::removeAllRects()
{
    ZRenderRectManager *rects = ZRenderRectManager::instance();
    if (!rects)
        return;
    for (ZRenderRectBase *rect : warpEditorRects() + blendEditorRects())
        rects->removeRenderRect(rect);
    m_warpRects.clear();
    m_blendRects.clear();
    for (QPointer<ZRenderRectBase> *rect : {&m_warpGridRect, &m_rangeFrameRect, &m_adjustRect, &m_outputGridRect, &m_outputBlendRect}) {
        if (*rect)
            rects->removeRenderRect(rect->data());
        *rect = nullptr;
    }
}

void ZDeforMergePage::releaseMakers()
{
    ZDeforMergeManager *manager = ZDeforMergeManager::instance();
    const QList<QSharedPointer<ZRenderImageMaker>> makers{m_warpWinMaker, m_blendWinMaker, m_outputGridMaker, m_outputAdjustMaker};
    for (const QSharedPointer<ZRenderImageMaker> &maker : makers) {
        if (!maker)
            continue;
        if (manager && maker->file())
            manager->removeRenderCore(maker->file());
        maker->releaseCoreFile();
    }
    m_warpWinMaker.reset();
    m_blendWinMaker.reset();
    m_outputGridMaker.reset();
    m_outputAdjustMaker.reset();
}
