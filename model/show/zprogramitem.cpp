#include "model/show/istagedirectory.h"
#include "model/show/zprogramitem.h"
#include "model/show/iprogramtimeline.h"

#include <QCoreApplication>
#include <QEvent>

#include "model/media/ipreplanmedia.h"
#include "engine/core/ivideoplayercom.h"
#include "base/core/zmessages.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zinstalledhook.h"
#include "model/show/zcontrolitem.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpackseeker.h"
#include "model/effects/zpicturehandletable.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/common/zuniquename.h"
#include "model/media/zmediakindinfo.h"

namespace zprogramitem {

QString nextMergedName(const QString &name)
{
    const int hyphen = name.lastIndexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return name + QStringLiteral("-1");
    const int number = name.mid(hyphen + 1).toInt();
    return name.left(hyphen + 1) + QString::number(number + 1);
}

using TimeLineMaker = ZInstalledHook<ProgramTimeLineMaker>;
using TimeLineRebind = ZInstalledHook<ProgramTimeLineRebind>;
using TimeLinePoint = ZInstalledHook<ProgramTimeLinePoint>;

} // namespace zprogramitem

void installProgramTimeLineRebind(ProgramTimeLineRebind rebind)
{
    zprogramitem::TimeLineRebind::install(rebind);
}

void rebindProgramTimeLine(ZTimeLine *timeLine)
{
    ProgramTimeLineRebind rebind = zprogramitem::TimeLineRebind::get();
    if (timeLine && rebind)
        rebind(timeLine);
}

void installProgramTimeLinePoint(const ProgramTimeLinePoint &point)
{
    zprogramitem::TimeLinePoint::install(point);
}

int programPointTime(const ZTimeLine *timeLine)
{
    const ProgramTimeLinePoint &point = zprogramitem::TimeLinePoint::get();
    return timeLine && point.get ? point.get(timeLine) : 0;
}

void setProgramPointTime(ZTimeLine *timeLine, int time)
{
    const ProgramTimeLinePoint &point = zprogramitem::TimeLinePoint::get();
    if (timeLine && point.set)
        point.set(timeLine, time);
}

void installProgramTimeLineMaker(ProgramTimeLineMaker maker)
{
    zprogramitem::TimeLineMaker::install(maker);
}

ZTimeLine *makeProgramTimeLine(ZProgramItem *program, QObject *parent)
{
    ProgramTimeLineMaker maker = zprogramitem::TimeLineMaker::get();
    return maker ? maker(program, parent) : nullptr;
}

ZProgramItem::ZProgramItem(const QString &guid, const QString &name, QObject *parent)
{
    Q_UNUSED(parent)
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, ZMsg::ProgramPlayState);
    messages->subscribe(this, ZMsg::MediaRenamed);
    messages->subscribe(this, ZMsg::TimePointMoved, this);
    setGuid(guid);
    m_info.guid = guid;
    m_info.name = name;
    m_layerNamer = new ZUniqueName(
        tr("图层"), [this](const QString &candidate) { return hasLayerName(candidate); }, QStringLiteral("%1%2"), this);
    _bind();
    // Its time scale: the pointer follows the play and drives the files' time effects
    m_timeLine = makeProgramTimeLine(this, this);
}

ZProgramItem::~ZProgramItem()
{
    unregister();
    if (m_canvas) {
        stageDirectory()->releaseCanvas(m_canvas);
        m_canvas = nullptr;
    }
    m_currentLayer = nullptr;
    {
        QList<LayerPtr> layers;
        QMutexLocker locker(&m_layerLock);
        layers.swap(m_layers);
    }
    deleteCoreObj();
    m_binder.pack().removeFromParent();
}

void ZProgramItem::_bind()
{
    m_binder.pack().setName(QStringLiteral("Program"));
    m_info.bind(m_binder);
}

// ---- Packs ----

void ZProgramItem::setData(const ZDataPack &pack)
{
    if (m_core)
        close();
    const QString from = pack.value(QStringLiteral("from"), QString()).toString();
    if (!from.isEmpty()) {
        if (auto *preplan = dynamic_cast<IPrePlanMedia *>(ZSafeObjectRegistry::instance()->find(from)))
            setFromPreplan(preplan);
    }
    bind(pack);
}

void ZProgramItem::bind(const ZDataPack &pack)
{
    m_binder.attachPack(pack);
    // The zoom saved with the program
    rebindProgramTimeLine(m_timeLine);
}

int ZProgramItem::dataType() const
{
    IPrePlanMedia *preplan = fromPrePlanMedia();
    return preplan ? preplan->dataType() : 0;
}

ZPrePlanMediaItem *ZProgramItem::fromPreplan() const
{
    IPrePlanMedia *preplan = fromPrePlanMedia();
    return preplan ? preplan->asPrePlanItem() : nullptr;
}

IPrePlanMedia *ZProgramItem::fromPrePlanMedia() const
{
    return dynamic_cast<IPrePlanMedia *>(m_preplan.data());
}

void ZProgramItem::setFromPreplan(IPrePlanMedia *preplan)
{
    ZMediaItemBase *item = preplan ? preplan->asMediaItem() : nullptr;
    m_preplan = item;
    m_info.from = item ? item->guid() : QString();
    if (preplan)
        preplan->recordProgram(this);
}

void ZProgramItem::packdata(ZDataPack &pack)
{
    updateDuration();
    pack.setName(QStringLiteral("Program"));
    pack.setValue(QStringLiteral("name"), m_info.name);
    pack.setValue(QStringLiteral("from"), m_info.from);
    pack.setValue(QStringLiteral("invokeType"), m_invokeType);
    ZStageItem *stage = renderStage();
    pack.setValue(QStringLiteral("stage"), stageDirectory()->stageId(stage));
    pack.setRuntimeValue(QStringLiteral("runtime_bAutoPlay"), isProgramPlaying());
    pack.setRuntimeValue(QStringLiteral("runtime_progress"), getProgress());

    ZDataPack files;
    for (ZProgramFileItemBase *file : getAllFiles(-1)) {
        file->storeRuntimeState();
        const st_ProgramFileInfoStru *record = file->fileInfo();
        ZDataPack entry;
        entry.setName(QStringLiteral("runtime_file"));
        entry.setValue(QStringLiteral("guid"), file->guid());
        entry.setValue(QStringLiteral("bAutoPlay"), record->runtime_autoPlay);
        entry.setValue(QStringLiteral("llCurPos"), record->runtime_llCurPos);
        if (ZMediaKinds::has(file->mediaType(), ZMediaKindInfo::Document))
            entry.setRuntimeValue(QStringLiteral("runtime_iCurrentPage"), record->runtime_iCurrentPage);
        files.appendChild(entry);
    }
    pack.setRuntimeValue(QStringLiteral("runtime_files"), files.toByteArray());
}

ZDataPack ZProgramItem::makeProgramPack(const QString &guid, const QString &name, const QStringList &layerGuids)
{
    ZDataPack pack;
    pack.setName(QStringLiteral("Program"));
    pack.setValue(QStringLiteral("tl_spacing"), 200.0f);
    st_ProgramInfoStru info;
    info.guid = guid;
    info.name = name;
    info.pack(pack);
    ZDataPack layerList;
    layerList.setName(QStringLiteral("LayerList"));
    pack.appendChild(layerList);
    int number = 1;
    for (const QString &layerGuid : layerGuids) {
        st_ProgramLayerInfoStru layer;
        layer.guid = layerGuid;
        layer.name = QCoreApplication::translate("ZProgramItem", "图层") + QString::number(number++);
        ZDataPack layerPack;
        layer.pack(layerPack);
        layerPack.setName(QStringLiteral("layer"));
        layerList.appendChild(layerPack);
    }
    return pack;
}

ZDataPack ZProgramItem::merge(const QList<ZProgramItem *> &programs, bool unused, bool shift)
{
    Q_UNUSED(unused)
    ZDataPack result = m_binder.pack().clone();
    ZPictureHandleTable::strip(result);
    if (result.childCount() == 0) {
        ZDataPack layerList;
        layerList.setName(QStringLiteral("LayerList"));
        result.appendChild(layerList);
    }
    QStringList names;
    for (const LayerPtr &layer : getLayers())
        names << layer->name();
    for (ZProgramItem *program : programs) {
        if (!program)
            continue;
        for (const LayerPtr &layer : program->getLayers()) {
            while (names.contains(layer->name()))
                layer->setName(zprogramitem::nextMergedName(layer->name()));
            ZDataPack copy = layer->pack().clone();
            ZPictureHandleTable::strip(copy);
            const qint64 offset = program->getInsertOffset();
            PackSeeker(copy).descendants(false).whereNameIn({QStringLiteral("layer"), QStringLiteral("file")})
                .forEach([&](const ZDataPack &found) {
                    ZDataPack target = found;
                    if (shift)
                        target.setValue(QStringLiteral("offsettime"),
                                        target.value(QStringLiteral("offsettime")).toULongLong() + offset);
                    else
                        target.setValue(QStringLiteral("offsettime"), 0);
                });
            ZDataPack layerList = result.child(0);
            layerList.appendChild(copy);
            names << layer->name();
        }
    }
    return result;
}

ZDataPack ZProgramItem::mergeProgramsPack(QList<ZProgramItem *> programs, const QString &name)
{
    ZProgramItem *base = nullptr;
    if (programs.size() == 1) {
        base = programs.takeFirst();
    } else {
        for (int i = 0; i < programs.size(); ++i) {
            if (programs.at(i) && programs.at(i)->isMain()) {
                base = programs.takeAt(i);
                break;
            }
        }
    }
    if (!base)
        return ZDataPack();
    ZDataPack result = base->merge(programs, false, true);
    result.setValue(QStringLiteral("name"), name);
    return result;
}

// ---- Stage and rendering ----

ZCanvasItem *ZProgramItem::startRender(ZStageItem *stage, bool visible)
{
    if (!m_canvas && stage)
        m_canvas = stageDirectory()->createCanvas(stage, ZSafeObjectRegistry::createGuid(),
                                                  QStringLiteral("Canvas_") + m_info.name, this);
    if (m_canvas) {
        stageDirectory()->startCanvas(m_canvas, this, visible);
    }
    return nullptr;
}

void ZProgramItem::open(ZStageItem *stage, bool visible, bool unused)
{
    Q_UNUSED(unused)
    startRender(stage, visible);
    zmsg::post<ZMsg::ProgramOpened>(this, this, false);
    QList<ZDataPack> layerPacks;
    PackSeeker(m_binder.pack()).children().children().whereName(QStringLiteral("layer")).forEach([&](const ZDataPack &p) {
        layerPacks.append(p);
    });
    for (const ZDataPack &layerPack : layerPacks)
        addLayer(layerPack, true);
    fitDurationToLayers();
    zmsg::post<ZMsg::ProgramCalled>(this, this, false);
}

void ZProgramItem::fitDurationToLayers()
{
    // A time-line program plays its layers to their end: a record shorter than them (a stage
    // saved as a program keeps the record's 1 ms) ended it before its first frame and left its
    // time line one millisecond long
    if (!m_clockSync)
        return;
    // The files' stored times: their play properties hold the media's own length until the
    // media opened
    qint64 longest = 10000;
    for (const LayerPtr &layer : m_layers) {
        for (ZControlItem *control : layer->controls())
            longest = qMax<qint64>(longest, control->offsetTime());
    }
    for (ZProgramFileItemBase *file : getAllFiles(-1)) {
        if (const st_ProgramFileInfoStru *record = file ? file->fileInfo() : nullptr)
            longest = qMax<qint64>(longest, qint64(record->offsettime) + record->playtime);
    }
    if (duration() >= longest)
        return;
    setDuration(longest);
    zmsg::post<ZMsg::ProgramDurationChanged>(nullptr, this, false);
}

void ZProgramItem::endRender()
{
    clearContent(true, false);
    ZRenderRectManager::instance()->removeRenderRectByOwner(this);
    if (m_canvas) {
        ZCanvasItem *canvas = m_canvas;
        m_canvas = nullptr;
        stageDirectory()->releaseCanvas(canvas);
    }
}

bool ZProgramItem::close()
{
    zmsg::post<ZMsg::ProgramClosing>(this, this, false);
    endRender();
    deleteCoreObj();
    // Closed: the views that mirror the program let it go
    zmsg::post<ZMsg::ProgramClosed>(this, this, false);
    return true;
}

ZStageItem *ZProgramItem::renderStage() const
{
    return stageDirectory()->canvasStage(m_canvas);
}

bool ZProgramItem::isOutput() const
{
    return stageDirectory()->isOutputStage(renderStage());
}

bool ZProgramItem::isPreedit() const
{
    return stageDirectory()->isPreeditStage(renderStage());
}

bool ZProgramItem::isVisible() const
{
    return stageDirectory()->isCanvasVisible(m_canvas);
}

void ZProgramItem::setProgramVisible(bool visible)
{
    if (!m_canvas)
        return;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    const bool batched = engine && engine->BeginUpdate() >= 0;
    stageDirectory()->setCanvasVisible(m_canvas, visible);
    refreshFileFrame(-1);
    if (batched)
        engine->EndUpdate();
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, stageDirectory()->canvasObject(m_canvas), true);
}

void ZProgramItem::refreshFileFrame(qint64 time)
{
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")) != isOutput())
        return;
    for (ZProgramFileItemBase *file : getAllFiles(-1))
        file->refreshFrameVisibility(time);
}

void ZProgramItem::appendLabel(ZControlItem *control)
{
    if (control)
        m_labels.append(control);
}

void ZProgramItem::removeLabel(ZControlItem *control)
{
    m_labels.removeOne(control);
}

QSet<QString> ZProgramItem::getLabelsName() const
{
    QSet<QString> names;
    for (ZControlItem *control : m_labels) {
        const QString name = control->name().trimmed();
        if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

bool ZProgramItem::hasLabel(const QString &name) const
{
    for (ZControlItem *control : m_labels) {
        if (control->name() == name)
            return true;
    }
    return false;
}

int ZProgramItem::getControlLabelTime(const QString &name) const
{
    Q_UNUSED(name)
    return -1;
}

bool ZProgramItem::executeShortcut(const QString &name)
{
    Q_UNUSED(name)
    return false;
}

void ZProgramItem::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ProgramPlayState:
        // The engine callback sends the engine's state
        if (const auto state = zmsg::read<ZMsg::ProgramPlayState>(event))
            onPlayState(int(*state));
        return;
    case ZMsg::TimePointMoved: {
        const auto point = zmsg::read<ZMsg::TimePointMoved>(event).value_or(std::pair<int, int>(0, 0));
        refreshFileFrame(point.second);
        return;
    }
    case ZMsg::MediaRenamed: {
        const auto rename = zmsg::read<ZMsg::MediaRenamed>(event).value_or(
            std::pair<QString, ZMediaItemBase *>(QString(), nullptr));
        if (rename.second && rename.first == m_info.name) {
            m_info.name = rename.second->info().name;
            zmsg::post<ZMsg::ProgramRenamed>(this, this, false);
        }
        return;
    }
    default:
        QObject::customEvent(event);
    }
}
