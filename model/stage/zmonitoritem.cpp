#include "model/stage/zmonitoritem.h"

#include "engine/core/izorvanerendertarget.h"


#include "engine/core/ivideoplayercom.h"
#include "model/stage/ioutputwindow.h"
#include "model/stage/zcanvasitem.h"
#include "model/stage/zmonitormanager.h"
#include "model/show/zprogramitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "engine/core/izorvaneoutput.h"
#include "base/core/znetworkadatper.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zscreenitem.h"
#include "model/stage/zetamonitoritem.h"
#include "base/core/zshowengine.h"

namespace zmonitoritem {

constexpr int MaxNdiInputs = 32;

} // namespace zmonitoritem

ZMonitorItem::ZMonitorItem(const QString &id, QObject *) : m_info(QSharedPointer<st_MonitorInfoStru>::create())
{
    setGuid(id);
    m_info->guid = id;
}

ZMonitorItem::~ZMonitorItem()
{
    // A window still showing the monitor is freed, so it keeps no pointer to it
    if (IOutputWindow *window = bindedAnalog())
        window->bindMonitor(nullptr);
    unregister();
    if (m_ndi) {
        m_ndi->Stop();
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->RemoveNdiOutput(m_ndi);
        m_ndi->Release();
        m_ndi = nullptr;
    }
}

void ZMonitorItem::packdata(ZDataPack pack) const
{
    m_info->pack(pack);
}

void ZMonitorItem::setInfo(const st_MonitorInfoStru &info)
{
    *m_info = info;
}

ZRenderWindow *ZMonitorItem::renderWindow() const
{
    if (IOutputWindow *window = bindedAnalog(); window && window->existingRenderWindow())
        return window->existingRenderWindow();
    return m_renderWindow;
}

void ZMonitorItem::setDisplayed(IOutputWindow *window)
{
    m_analog = window ? window->windowObject() : nullptr;
}

IOutputWindow *ZMonitorItem::bindedAnalog() const
{
    return qobject_cast<IOutputWindow *>(m_analog.data());
}

bool ZMonitorItem::isRemote() const
{
    return !m_info->address.isEmpty() && !m_info->address.contains(QLatin1String("127.0.0.1"));
}

QList<ZRenderRectBase *> ZMonitorItem::outputRects() const
{
    return getRenderRectList([](ZRenderRectBase *rect) { return rect->group() == 4; });
}

void ZMonitorItem::setTransform(E_ScreenTransformMode mode)
{
    for (ZRenderRectBase *rect : outputRects()) {
        rect->setDeforMergeEnable(mode == ScreenTransformProjection);
        rect->setSpecialShapedEnable(mode == ScreenTransformLEDShaped);
    }
    m_info->transform = mode;
}

void ZMonitorItem::setLocked(bool locked)
{
    if (m_info->locked == locked)
        return;
    m_info->locked = locked;
    if (ZRenderRectBase *first = getRenderRectAt(0))
        first->setLocked(locked, true);
}

bool ZMonitorItem::isZeta() const
{
    return qobject_cast<const ZetaMonitorItem *>(this) != nullptr;
}

bool ZMonitorItem::isScreen() const
{
    return dynamic_cast<const ZScreenItem *>(this) != nullptr;
}

QString ZMonitorItem::ndiSourceName(const QString &name, const QString &address)
{
    return name + QStringLiteral("(%1)").arg(address);
}

QVector<ZMonitorItem::NdiInput> ZMonitorItem::usableNdiInputs(const QVector<NdiInput> &inputs)
{
    QVector<NdiInput> usable;
    for (const NdiInput &input : inputs) {
        float w = 0;
        float h = 0;
        pointRectSize(input.destination, &w, &h);
        if (input.object && w > 0 && h > 0)
            usable.append(input);
    }
    if (usable.size() > zmonitoritem::MaxNdiInputs) {
        qWarning("NDI output: %d inputs, the first %d are sent", int(usable.size()), zmonitoritem::MaxNdiInputs);
        usable.resize(zmonitoritem::MaxNdiInputs);
    }
    return usable;
}

QVector<ZMonitorItem::NdiInput> ZMonitorItem::ndiInputs() const
{
    const PointRect frame = pointRectMakeRotated(PointD{0, 0}, 0, float(m_info->ndi_w), float(m_info->ndi_h));
    QVector<NdiInput> inputs;
    if (ZRenderWindow *window = renderWindow()) {
        if (window->coreObject())
            inputs.append({window->coreObject(), PointRect{}, frame});
        return inputs;
    }
    return stageInputs();
}

QVector<ZMonitorItem::NdiInput> ZMonitorItem::stageInputs() const
{
    QList<ZCanvasItem *> canvases;
    ZStageManager *stages = StageManagerGetter();
    if (ZStageItem *stage = stages ? stages->findStage(ZStageIds::OutputStage) : nullptr) {
        for (ZCanvasItem *canvas : stage->canvasList(true)) {
            if (canvas->program() && canvas->program()->switchFlag() != 2 && canvas->renderTarget())
                canvases.append(canvas);
        }
    }
    QList<ZMonitorItem *> screens;
    if (ZMonitorManager *monitors = MonitorManagerGetter())
        monitors->screensOfMonitor(const_cast<ZMonitorItem *>(this), screens, true);
    const PointRect frame = m_info->posInSrceenMangeDlg;
    float frameWidth = 0;
    float frameHeight = 0;
    pointRectSize(frame, &frameWidth, &frameHeight);
    QVector<NdiInput> inputs;
    for (ZMonitorItem *screen : qAsConst(screens)) {
        // The screen's place in the monitor's own frame, at the size of the monitor's NDI picture
        PointRect destination = screen->getInfo().posInSrceenMangeDlg;
        pointRectTranslate(destination, float(-frame.pt[0].x), float(-frame.pt[0].y));
        if (frameWidth > 0 && frameHeight > 0)
            pointRectScale(destination, float(m_info->ndi_w) / frameWidth, float(m_info->ndi_h) / frameHeight);
        for (ZCanvasItem *canvas : qAsConst(canvases)) {
            NdiInput input;
            input.object = canvas->renderTarget();
            input.source = screen->getInfo().position;
            input.destination = destination;
            inputs.append(input);
        }
    }
    return inputs;
}

bool ZMonitorItem::updateNDISetting(const st_MonitorNDIConfig &config, bool force)
{
    if (config == m_info->ndiConfig() && !force)
        return true;
    m_info->setNdiConfig(config);
    if (!config.ndi_on) {
        if (m_ndi)
            m_ndi->Stop();
        return true;
    }
    // A size or frame rate the encoder cannot take starts nothing.
    if (config.ndi_w <= 0 || config.ndi_h <= 0 || config.ndi_fps <= 0) {
        if (m_ndi)
            m_ndi->Stop();
        return false;
    }
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!m_ndi && (!engine || engine->CreateNdiOutput(&m_ndi) < 0 || !m_ndi)) {
        m_ndi = nullptr;
        return false;
    }
    ZNetworkAdatper *network = ZNetworkAdatper::instance();
    const QString source = ndiSourceName(m_info->name, network ? network->localAddress() : QString());
    const QVector<NdiInput> inputs = usableNdiInputs(ndiInputs());
    QVector<IZorvaneRenderObject *> objects;
    QVector<PointRect> sources;
    QVector<PointRect> destinations;
    for (const NdiInput &input : inputs) {
        objects.append(input.object);
        sources.append(input.source);
        destinations.append(input.destination);
    }
    if (!inputs.isEmpty())
        m_ndi->SetVideoInput(objects.data(), sources.data(), destinations.data(), uint32_t(inputs.size()));
    m_ndi->SetVideoEncodeParam(0, config.ndi_w, config.ndi_h, double(config.ndi_fps), 0);
    const std::u16string url = source.toStdU16String();
    m_ndi->SetOutputUrl(url.c_str());
    // A sender that does not start is a failure, not a running output
    return m_ndi->Start() >= 0;
}

ZMonitorItem *MonitorAllocator(const QString &id)
{
    return new ZMonitorItem(id, nullptr);
}
