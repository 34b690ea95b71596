#include "zprogramitem.h"
#include "zpointrectmapper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimeEdit>
#include <QEvent>
#include <QLoggingCategory>
#include <QtMath>
#include <algorithm>

#include "cmdglobalplaypause.h"
#include "cmdprogramfileseek.h"
#include "cmdprogramplaypauseex.h"
#include "cmdprogramgroupseek.h"
#include "cmdprogramseek.h"
#include "cmdprogramsetduration.h"
#include "ivideoplayercom.h"
#include "izorvanemedia.h"
#include "izorvaneprogram.h"
#include "izorvanerenderitem.h"
#include "izorvanerendertarget.h"
#include "zanydataevent.h"
#include "zcanvasitem.h"
#include "zconfiger.h"
#include "zcontrolitem.h"
#include "zcontrolitem.h"
#include "zcommandmanager.h"
#include "zcoremediauser.h"
#include "zframedialog.h"
#include "zmediaitembase.h"
#include "zmediatypes.h"
#include "zmonitormanager.h"
#include "zmsgengine.h"
#include "zpackseeker.h"
#include "zpicturehandletable.h"
#include "zpointrect.h"
#include "zpreplanmediaitem.h"
#include "zprojectmanager.h"
#include "zprogramfileitembase.h"
#include "zprogramlayeritem.h"
#include "zprogrammanager.h"
#include "zrenderrectbase.h"
#include "zrenderrectmanager.h"
#include "zsafeobjectregistry.h"
#include "zsdnetwork.h"
#include "st_subtitlemediastru.h"
#include "zrendereffectobj.h"
#include "zshowengine.h"
#include "zstageitem.h"
#include "zstageobjects.h"
#include "ztipdlg.h"
#include "zuniquename.h"
#include "zusercallerimpl.h"
#include "zutility.h"

namespace zprogramitem {

Q_LOGGING_CATEGORY(category, "Zorvane")

// Media kinds whose sound a program can carry: video, audio, capture card, network stream, playlist.
constexpr int SoundKinds = 0x4a3;
// PPT, WORD, PDF and EXCEL: documents with a current page.
constexpr int DocumentKinds = 0x40 | 0x2000 | 0x4000 | 0x8000;

QString nextMergedName(const QString &name)
{
    const int hyphen = name.lastIndexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return name + QStringLiteral("-1");
    const int number = name.mid(hyphen + 1).toInt();
    return name.left(hyphen + 1) + QString::number(number + 1);
}

} // namespace zprogramitem

ZProgramItem::ZProgramItem(const QString &guid, const QString &name, QObject *parent)
{
    Q_UNUSED(parent)
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, 1299);
    messages->subscribe(this, 1711);
    messages->subscribe(this, 1266, this);
    setGuid(guid);
    m_info.guid = guid;
    m_info.name = name;
    m_layerNamer = new ZUniqueName(
        tr("图层"), [this](const QString &candidate) { return hasLayerName(candidate); }, QStringLiteral("%1%2"), this);
    _bind();
}

ZProgramItem::~ZProgramItem()
{
    unregister();
    if (m_canvas) {
        m_canvas->setProgram(nullptr);
        if (ZStageItem *stage = m_canvas->stage())
            stage->removeCanvas(m_canvas);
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
        if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(from)))
            setFromPreplan(preplan);
    }
    bind(pack);
}

void ZProgramItem::bind(const ZDataPack &pack)
{
    m_binder.attachPack(pack);
}

int ZProgramItem::dataType() const
{
    ZPrePlanMediaItem *preplan = fromPreplan();
    return preplan ? preplan->dataType() : 0;
}

ZPrePlanMediaItem *ZProgramItem::fromPreplan() const
{
    return qobject_cast<ZPrePlanMediaItem *>(m_preplan.data());
}

void ZProgramItem::setFromPreplan(ZPrePlanMediaItem *preplan)
{
    m_preplan = preplan;
    m_info.from = preplan ? preplan->guid() : QString();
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
    pack.setValue(QStringLiteral("stage"), stage ? stage->guid() : QString());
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
        if (file->mediaType() & zprogramitem::DocumentKinds)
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

// ---- Engine program and playback ----

template <class Call>
int ZProgramItem::callEngine(Call call) const
{
    ZEngineRef<IZorvaneProgram> ops = ZShowEngine::programOps(m_core);
    if (!ops)
        return E_FAIL;
    return call(ops.get());
}

bool ZProgramItem::createProgCoreObj()
{
    if (!m_binder.pack().isValid())
        return false;
    if (m_core)
        return true;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine)
        return false;
    IZorvaneProgram *core = nullptr;
    if (engine->CreateProgram(&core) < 0 || !core)
        return false;
    m_core = core;
    m_clockSync = dataType() == 1;
    callEngine([this](IZorvaneProgram *ops) {
        ops->SetSyncMode(m_clockSync ? 1 : 0);
        return ops->SetDuration(m_info.duration);
    });
    return true;
}

void ZProgramItem::deleteCoreObj()
{
    if (!m_core)
        return;
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->RemoveProgram(m_core);
    m_core->Release();
    m_core = nullptr;
}

bool ZProgramItem::isLoaded() const
{
    int32_t loaded = 0;
    return m_core && callEngine([&](IZorvaneProgram *ops) { return ops->IsLoaded(&loaded); }) >= 0 && loaded != 0;
}

int ZProgramItem::curState()
{
    if (m_coreState == PS_PLAYING)
        return StatePlaying;
    return getProgress() != 0 ? StateHasProgress : StateAtStart;
}

int ZProgramItem::play(qint64 clock)
{
    const int result = callEngine([clock](IZorvaneProgram *ops) { return ops->Play(clock); });
    if (result >= 0)
        m_info.runtime_bAutoPlay = true;
    return result;
}

int ZProgramItem::pause(qint64 clock)
{
    const int result = callEngine([clock](IZorvaneProgram *ops) { return ops->Pause(clock); });
    if (result >= 0)
        m_info.runtime_bAutoPlay = false;
    return result;
}

int ZProgramItem::stop(qint64 clock)
{
    Q_UNUSED(clock)
    int result = 1;
    if (m_core) {
        // The engine stops at once: the clock is not passed on.
        result = callEngine([](IZorvaneProgram *ops) { return ops->Stop(0); });
        if (result < 0)
            return result;
    }
    m_info.runtime_bAutoPlay = false;
    sendPlayCode(CodeStopped);
    return result;
}

int ZProgramItem::seek(qint64 position, qint64 clock)
{
    const int result = callEngine([&](IZorvaneProgram *ops) {
        m_seeked = false;
        return ops->Seek(position, clock);
    });
    if (result < 0)
        m_seeked = true;
    return result;
}

namespace zprogramitem {

QVector<IZorvaneMedia *> mediaOf(const QList<ZProgramFileItemBase *> &files)
{
    QVector<IZorvaneMedia *> media;
    for (ZProgramFileItemBase *file : files)
        media.append(file && ZShowEngine::mediaOps(file->coreObj()) ? file->coreObj() : nullptr);
    return media;
}

} // namespace zprogramitem

int ZProgramItem::playEx(bool flag, const QList<ZProgramFileItemBase *> &files, qint64 clock)
{
    QVector<IZorvaneMedia *> media = zprogramitem::mediaOf(files);
    const int result = callEngine(
        [&](IZorvaneProgram *ops) { return ops->PlayFile(clock, flag ? 1 : 0, media.size(), media.data()); });
    if (result >= 0)
        m_info.runtime_bAutoPlay = flag;
    return result;
}

int ZProgramItem::pauseEx(bool flag, const QList<ZProgramFileItemBase *> &files, qint64 clock)
{
    QVector<IZorvaneMedia *> media = zprogramitem::mediaOf(files);
    const int result = callEngine(
        [&](IZorvaneProgram *ops) { return ops->PauseFile(clock, flag ? 1 : 0, media.size(), media.data()); });
    if (result >= 0)
        m_info.runtime_bAutoPlay = !flag;
    return result;
}

int ZProgramItem::seekEx(qint64 position, const QList<ZProgramFileItemBase *> &files, qint64 clock)
{
    if (files.isEmpty())
        return pause(clock);
    QVector<IZorvaneMedia *> media = zprogramitem::mediaOf(files);
    return callEngine(
        [&](IZorvaneProgram *ops) { return ops->SeekFile(position, clock, media.size(), media.data()); });
}

int ZProgramItem::playWithRender(QList<ZRenderRectBase *> &rects, qint64 clock)
{
    rects.removeAll(nullptr);
    QVector<IZorvaneRenderItem *> items;
    for (ZRenderRectBase *rect : rects)
        items.append(rect->renderItem());
    const int result =
        callEngine([&](IZorvaneProgram *ops) { return ops->PlayEx(items.data(), items.size(), clock); });
    if (result < 0) {
        qCDebug(zprogramitem::category) << "Error";
        return result;
    }
    for (ZRenderRectBase *rect : rects)
        rect->setVisible(true, false);
    m_info.runtime_bAutoPlay = true;
    return result;
}

int ZProgramItem::pauseWithRender(QList<ZRenderRectBase *> &rects, qint64 clock)
{
    rects.removeAll(nullptr);
    QVector<IZorvaneRenderItem *> items;
    for (ZRenderRectBase *rect : rects)
        items.append(rect->renderItem());
    const int result =
        callEngine([&](IZorvaneProgram *ops) { return ops->PauseEx(items.data(), items.size(), clock); });
    if (result < 0) {
        qCDebug(zprogramitem::category) << "Error";
        return result;
    }
    for (ZRenderRectBase *rect : rects)
        rect->setVisible(true, false);
    m_info.runtime_bAutoPlay = false;
    return result;
}

void ZProgramItem::syncPlayProgress(ZProgramItem *other)
{
    if (!m_core)
        return;
    IZorvaneProgram *target = other ? other->coreObj() : nullptr;
    callEngine([target](IZorvaneProgram *ops) { return ops->SyncPlayProgress(target); });
}

int ZProgramItem::addRenderItem(IZorvaneRenderItem *item)
{
    if (!m_core)
        return 1;
    return callEngine([item](IZorvaneProgram *ops) { return ops->AddRenderItem(item); });
}

int ZProgramItem::deleteRenderItem(IZorvaneRenderItem *item)
{
    if (!m_core)
        return 1;
    return callEngine([item](IZorvaneProgram *ops) { return ops->DeleteRenderItem(item); });
}

void ZProgramItem::sendPlayCode(int code)
{
    ZMsgEngine::instance()->postMessageFrom(this, 1265, std::make_pair(code, guid()), false);
}

void ZProgramItem::onPlayState(int state)
{
    m_coreState = state;
    if (state == PS_SEEK_COMPLETE)
        m_seeked = true;
    if (state == PS_PAUSED)
        sendPlayCode(CodePaused);
    else if (state == PS_PLAYING)
        sendPlayCode(CodePlaying);
    else if (state == PS_STOPED)
        sendPlayCode(CodeStopped);
    ZMsgEngine::instance()->postMessage(1272, static_cast<QObject *>(this), true);
}

qint64 ZProgramItem::duration()
{
    updateDuration();
    return m_info.duration;
}

void ZProgramItem::updateDuration()
{
    int64_t value = 0;
    if (m_core && callEngine([&](IZorvaneProgram *ops) { return ops->GetDuration(&value); }) >= 0)
        m_info.duration = value;
}

void ZProgramItem::setDuration(qint64 duration)
{
    if (m_core)
        callEngine([duration](IZorvaneProgram *ops) { return ops->SetDuration(duration); });
    m_info.duration = duration;
}

void ZProgramItem::waitForSeeks()
{
    const QStringList guids{guid()};
    ZUserCallerImpl::syncRequestOnMain(ZUserCallerImpl::ProgramsSeeked, guids, 5000);
    ZUserCallerImpl::syncRequest(28, ZUserCallerImpl::ProgramsSeeked, guids, 2000);
}

QList<ZProgramFileItemBase *> ZProgramItem::playingFiles() const
{
    return getFiles([](ZProgramFileItemBase *file) { return file->playState() == PS_PLAYING; });
}

void ZProgramItem::replacePreeditCores()
{
    setOpFlag(4);
    ZProgramManager::instance()->preeditReplaceAllFileCore();
    setOpFlag(0);
}

void ZProgramItem::seekStep(qint64 step)
{
    qCDebug(zprogramitem::category) << "seekStep" << step;
    const QList<ZProgramFileItemBase *> playing = playingFiles();
    replacePreeditCores();
    const bool playingFlag = isProgramPlaying();
    qCDebug(zprogramitem::category) << "seekStep is playing " << playingFlag << playing.size();
    setProgramPlaying(playingFlag);
    for (ZProgramFileItemBase *file : getAllFiles(-1)) {
        const qint64 position = file->currentPosition();
        ZCMD::executeCommand(
            QSharedPointer<ZCMD::ZCommandBase>(new CmdImpl::ProgramFile::Seek(file->guid(), position + step)));
    }
    waitForSeeks();
}

void ZProgramItem::groupSeek(qint64 position)
{
    if (ZSDNetwork::instance()->selfNode().kind == 2)
        ZCMD::executeCommand(QSharedPointer<ZCMD::ZCommandBase>(new CmdImpl::Program::GroupSeek(isOutput(), position)));
    waitForSeeks();
    const QList<ZProgramFileItemBase *> playing = playingFiles();
    replacePreeditCores();
    const bool playingFlag = isProgramPlaying();
    const QString id = guid();
    QSharedPointer<ZCMD::ZCommandBase> pause(
        new CmdImpl::GlobalCtrl::PlayPause(id, false, ZShowEngine::correctClock(2)));
    pause->setFlags(pause->flags() & ~4);
    ZCMD::executeCommand(pause);
    setProgramPlaying(playingFlag);
    ZCMD::executeCommand(
        QSharedPointer<ZCMD::ZCommandBase>(new CmdImpl::Program::Seek(id, position, ZShowEngine::correctClock(2))));
    if (ZSDNetwork::instance()->connectionCount(28) > 0)
        waitForSeeks();
    // The program may have gone while waiting
    if (ZSafeObjectRegistry::instance()->find(id) != static_cast<ZSafeObject *>(this))
        return;
    if (playingFlag || !playing.isEmpty())
        ZCMD::executeCommand(QSharedPointer<ZCMD::ZCommandBase>(
            new CmdImpl::Program::PlayPauseEx(id, true, playingFlag, playing, ZShowEngine::correctClock(2))));
}

void ZProgramItem::intputDuration()
{
    const QTime zero(0, 0);
    const QString format = QStringLiteral("hh:mm:ss:zzz");
    const QTime minimum = zero.addMSecs(int(getMinDuration()));
    QTimeEdit editor;
    editor.setDisplayFormat(format);
    editor.setTime(zero.addMSecs(int(duration())));
    QWidget *window = QApplication::activeWindow();
    const int button = ZFrameDialog::getInputValue(
        window, tr("修改节目时长"), tr("节目时长"), &editor, [&]() {
            if (editor.time() >= minimum)
                return false;
            ZTipDlg::information(editor.window(), tr("提示"), tr("节目时长不能低于%1。").arg(minimum.toString(format)),
                                 QMessageBox::Ok, QMessageBox::Ok);
            return true;
        });
    if (button != QMessageBox::Ok)
        return;
    ZCMD::executeCommand(QSharedPointer<ZCMD::ZCommandBase>(new CmdImpl::Program::SetDuration(this, zero.msecsTo(editor.time()))));
}

qint64 ZProgramItem::getProgress()
{
    int64_t value = 0;
    if (m_core && callEngine([&](IZorvaneProgram *ops) { return ops->GetProgressInfo(&value); }) >= 0)
        m_info.runtime_progress = value;
    return m_info.runtime_progress;
}

void ZProgramItem::setVolume(int volume)
{
    if (m_core)
        callEngine([volume](IZorvaneProgram *ops) { return ops->SetAudioVolume(volume); });
    m_info.volume = volume;
}

qint64 ZProgramItem::getMinDuration() const
{
    qint64 longest = 10000;
    for (const LayerPtr &layer : m_layers)
        longest = qMax<qint64>(longest, layer->getMinDuration());
    return longest;
}

// ---- Stage and rendering ----

ZCanvasItem *ZProgramItem::startRender(ZStageItem *stage, bool visible)
{
    if (!m_canvas && stage)
        m_canvas = stage->createCanvas(ZSafeObjectRegistry::createGuid(), QStringLiteral("Canvas_") + m_info.name);
    if (m_canvas) {
        m_canvas->setProgram(this);
        m_canvas->start(visible);
    }
    return nullptr;
}

void ZProgramItem::open(ZStageItem *stage, bool visible, bool unused)
{
    Q_UNUSED(unused)
    startRender(stage, visible);
    ZMsgEngine::instance()->postMessageFrom(this, 1253, static_cast<QObject *>(this), false);
    QList<ZDataPack> layerPacks;
    PackSeeker(m_binder.pack()).children().children().whereName(QStringLiteral("layer")).forEach([&](const ZDataPack &p) {
        layerPacks.append(p);
    });
    for (const ZDataPack &layerPack : layerPacks)
        addLayer(layerPack, true);
    ZMsgEngine::instance()->postMessageFrom(this, 1254, static_cast<QObject *>(this), false);
}

void ZProgramItem::endRender()
{
    clearContent(true, false);
    ZRenderRectManager::instance()->removeRenderRectByOwner(this);
    if (m_canvas) {
        m_canvas->setProgram(nullptr);
        ZCanvasItem *canvas = m_canvas;
        m_canvas = nullptr;
        if (ZStageItem *stage = canvas->stage())
            stage->removeCanvas(canvas);
    }
}

bool ZProgramItem::close()
{
    ZMsgEngine::instance()->postMessageFrom(this, 1255, static_cast<QObject *>(this), false);
    endRender();
    deleteCoreObj();
    return true;
}

ZStageItem *ZProgramItem::renderStage() const
{
    return m_canvas ? m_canvas->stage() : nullptr;
}

bool ZProgramItem::isOutput() const
{
    return isRealStageObject(renderStage());
}

bool ZProgramItem::isPreedit() const
{
    return isPreeditStageObject(renderStage());
}

bool ZProgramItem::isVisible() const
{
    return m_canvas && m_canvas->isVisibleOn(m_canvas->stage());
}

void ZProgramItem::setProgramVisible(bool visible)
{
    if (!m_canvas)
        return;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    const bool batched = engine && engine->BeginUpdate() >= 0;
    m_canvas->setVisibleOnStage(visible);
    refreshFileFrame(-1);
    if (batched)
        engine->EndUpdate();
    ZMsgEngine::instance()->postMessage(1016, static_cast<QObject *>(m_canvas), true);
}

void ZProgramItem::refreshFileFrame(qint64 time)
{
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")) != isOutput())
        return;
    for (ZProgramFileItemBase *file : getAllFiles(-1))
        file->refreshFrameVisibility(time);
}

// ---- Layers ----

namespace zprogramitem {

ZDataPack layerListOf(const ZDataPack &programPack)
{
    ZDataPack program = programPack;
    if (program.childCount() == 0) {
        ZDataPack layerList;
        layerList.setName(QStringLiteral("LayerList"));
        program.appendChild(layerList);
    }
    return program.child(0);
}

} // namespace zprogramitem

ZProgramLayerItem *ZProgramItem::addLayer(const ZDataPack &layerPack, bool filesFlag)
{
    LayerPtr layer(new ZProgramLayerItem(layerPack, this));
    ZDataPack layerList = zprogramitem::layerListOf(m_binder.pack());
    layerList.appendChild(layer->pack());
    {
        QMutexLocker locker(&m_layerLock);
        m_layers.append(layer);
    }
    ZMsgEngine::instance()->postMessage(1256, static_cast<QObject *>(layer.data()), false);

    QList<ZDataPack> filePacks;
    for (const ZDataPack &child : layerPack.children()) {
        if (child.name() == QLatin1String("file"))
            filePacks.append(child);
    }
    const bool displayOnly =
        ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
    int position = 0;
    for (const ZDataPack &filePack : filePacks) {
        if (displayOnly
            && !ZMonitorManager::instance()->checkMonitorScreens(
                pointRectFromString(filePack.value(QStringLiteral("position")).toString())))
            continue;
        addFileFromPack(layer.data(), filePack, filesFlag, position);
    }
    for (const ZDataPack &child : layerPack.children()) {
        if (child.name() != QLatin1String("ctrl"))
            continue;
        // Owned by the layer until a time line takes them
        auto *control = new ZControlItem(child, layer.data());
        attachControlItem(control, layer.data());
        ZMsgEngine::instance()->postMessage(1268, static_cast<QObject *>(control), false);
    }
    return layer.data();
}

void ZProgramItem::addFileFromPack(ZProgramLayerItem *layer, const ZDataPack &filePack, bool filesFlag, int &position)
{
    IZorvaneMedia *share = nullptr;
    ZDataPack pack = filePack;
    const QString resource = pack.value(QStringLiteral("resourceid")).toString();
    // A program of a cloned pre-plan shares the engine objects of the source pre-plan's programs,
    // file by file in the same place.
    ZPrePlanMediaItem *preplan = fromPreplan();
    ZPrePlanMediaItem *source = preplan ? preplan->cloneSource(false) : nullptr;
    if (source && ZProjectManager::instance()->projectState() == ZProjectManager::Opened) {
        const int place = fileCount();
        for (ZProgramItem *sourceProgram : source->programs(false)) {
            ZProgramFileItemBase *match = sourceProgram->getOneFile([&](ZProgramFileItemBase *file) {
                return file->fileInfo()->resourceid == resource && sourceProgram->getFileIndexInProgram(file) == place;
            });
            if (match)
                share = match->coreObj();
        }
    }
    ZStageItem *stage = renderStage();
    if (stage && stage->guid().compare(ZStageIds::OutputStage, Qt::CaseInsensitive) == 0
        && pack.value(QStringLiteral("continueProgress")).toBool()) {
        // A file that continues its progress takes over the playing object of the same media in
        // the program that is leaving the stage.
        auto *media = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(resource));
        if (media) {
            QList<ZCoreMediaUser *> users;
            media->allCoreUsers(users);
            for (ZCoreMediaUser *user : users) {
                auto *other = dynamic_cast<ZProgramFileItemBase *>(user);
                if (!other || !other->program() || other->program() == this || other->program()->renderStage() != stage)
                    continue;
                const st_ProgramFileInfoStru *from = other->fileInfo();
                pack.setValue(QStringLiteral("endMode"), from->endMode);
                pack.setValue(QStringLiteral("playCount"), from->playCount);
                pack.setValue(QStringLiteral("playMode"), from->playMode);
                pack.setValue(QStringLiteral("enableTimeCut"), from->enableTimeCut);
                pack.setValue(QStringLiteral("starttime"), from->starttime);
                pack.setValue(QStringLiteral("endtime"), from->endtime);
                pack.setValue(QStringLiteral("nextPlayResourceId"), from->nextPlayResourceId);
                pack.setValue(QStringLiteral("playtime"), from->playtime);
                share = other->coreObj();
                break;
            }
        }
    }
    const bool flag = pack.value(QStringLiteral("type")).toInt() == MT_Audio ? true : filesFlag;
    if (ZProgramFileItemBase *file = layer->createFileItem(pack, share, flag))
        layer->insertFileItem(file, position);
    ++position;
}

ZProgramLayerItem *ZProgramItem::addLayer(const st_ProgramLayerInfoStru &info)
{
    LayerPtr layer(new ZProgramLayerItem(info, this));
    ZDataPack layerList = zprogramitem::layerListOf(m_binder.pack());
    layerList.appendChild(layer->pack());
    {
        QMutexLocker locker(&m_layerLock);
        m_layers.append(layer);
    }
    ZMsgEngine::instance()->postMessage(1256, static_cast<QObject *>(layer.data()), false);
    return layer.data();
}

ZProgramLayerItem *ZProgramItem::addLayer(const QString &guid, const QString &name, int index)
{
    LayerPtr layer(new ZProgramLayerItem(guid, name, this));
    {
        QMutexLocker locker(&m_layerLock);
        ZDataPack layerList = zprogramitem::layerListOf(m_binder.pack());
        if (index < 0 || index >= m_layers.size()) {
            m_layers.append(layer);
            layerList.appendChild(layer->pack());
        } else {
            m_layers.insert(index, layer);
            layerList.insertChild(layer->pack(), index);
        }
    }
    ZMsgEngine::instance()->postMessage(1256, static_cast<QObject *>(layer.data()), false);
    return layer.data();
}

void ZProgramItem::changeLayer(ZProgramLayerItem *layer, int index)
{
    {
        QMutexLocker locker(&m_layerLock);
        const int from = indexOf(layer);
        if (from < 0)
            return;
        const int to = qBound(0, index, m_layers.size() - 1);
        m_layers.move(from, to);
        // The saved and forwarded order follows what the operator sees.
        ZDataPack layerList = zprogramitem::layerListOf(m_binder.pack());
        layerList.insertChild(layer->pack(), to);
    }
    const int start = getLayerFileStartIndex(layer);
    int position = 0;
    ZEngineRef<IZorvaneProgram> ops = ZShowEngine::programOps(m_core);
    for (const ZProgramLayerItem::FilePtr &file : layer->files()) {
        if (file->renderRect() && ops)
            ops->SetRenderItemLayer(file->renderItem(), start + position);
        ++position;
    }
}

bool ZProgramItem::deleteLayer(ZProgramLayerItem *layer)
{
    ZMsgEngine::instance()->postMessage(1257, static_cast<QObject *>(layer), false);
    if (!layer)
        return true;
    layer->pack().removeFromParent();
    if (m_currentLayer == layer)
        m_currentLayer = nullptr;
    const int index = layer->layerIndex();
    LayerPtr removed;
    {
        QMutexLocker locker(&m_layerLock);
        if (index >= 0 && index < m_layers.size())
            removed = m_layers.takeAt(index);
    }
    return true;
}

void ZProgramItem::clearLayer()
{
    QList<LayerPtr> layers;
    {
        QMutexLocker locker(&m_layerLock);
        layers.swap(m_layers);
    }
    m_currentLayer = nullptr;
    for (const LayerPtr &layer : layers)
        layer->pack().removeFromParent();
}

int ZProgramItem::indexOf(ZProgramLayerItem *layer) const
{
    QMutexLocker locker(&m_layerLock);
    for (int i = 0; i < m_layers.size(); ++i) {
        if (m_layers.at(i).data() == layer)
            return i;
    }
    return -1;
}

void ZProgramItem::setCurrentLayer(ZProgramLayerItem *layer)
{
    if (layer == m_currentLayer)
        return;
    m_currentLayer = layer;
    ZMsgEngine::instance()->postMessage(1287, static_cast<QObject *>(layer), false);
}

ZProgramLayerItem *ZProgramItem::getCurrentLayer() const
{
    if (m_currentLayer)
        return m_currentLayer;
    return getLayer(0);
}

ZProgramLayerItem *ZProgramItem::getLayer(int index) const
{
    QMutexLocker locker(&m_layerLock);
    return index >= 0 && index < m_layers.size() ? m_layers.at(index).data() : nullptr;
}

QString ZProgramItem::uniqueLayerName() const
{
    return m_layerNamer->uniqueName();
}

bool ZProgramItem::hasLayerName(const QString &name) const
{
    QMutexLocker locker(&m_layerLock);
    return std::any_of(m_layers.cbegin(), m_layers.cend(), [&](const LayerPtr &layer) { return layer->name() == name; });
}

int ZProgramItem::getLayerFileStartIndex(ZProgramLayerItem *layer) const
{
    QMutexLocker locker(&m_layerLock);
    int start = 0;
    for (const LayerPtr &each : m_layers) {
        if (each.data() == layer)
            return start;
        start += each->fileCount();
    }
    return start;
}

QVector<int> ZProgramItem::gatherAllKeyPoints() const
{
    QVector<int> points;
    {
        QMutexLocker locker(&m_layerLock);
        for (const LayerPtr &layer : m_layers)
            layer->gatherKeyPoints(points);
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// ---- Files ----

bool ZProgramItem::addProgFile(ZProgramLayerItem *layer, ZProgramFileItemBase *file, bool flag)
{
    if (!layer || !file)
        return false;
    ZRenderRectBase *rect = renderFileOnCanvas(file, file->fileInfo()->position, flag);
    if (!rect)
        return false;
    if (IZorvaneRenderItem *item = rect->renderItem()) {
        if (IVideoPlayerCOM *engine = ZShowEngine::player())
            engine->RemoveRenderItem(item);
        addRenderItem(item);
    }
    layer->addFileItem(file);
    if (file->playState() == PS_OPEN_FAILED)
        file->reopen();
    return true;
}

namespace zprogramitem {
constexpr int SubtitleEffect = 32;

// The subtitle's render effect, enabled, with the text settings of the subtitle media.
QSharedPointer<ZRenderEffectObj> subtitleEffect(const ZMediaItemBase *media)
{
    RenderEffectParams params;
    if (const auto *subtitle = media ? dynamic_cast<const st_SubtitleMediaStru *>(&media->info()) : nullptr) {
        params = {{QStringLiteral("text"), subtitle->text},
                  {QStringLiteral("font"), subtitle->font.toString()},
                  {QStringLiteral("frontColor"), subtitle->frontColor},
                  {QStringLiteral("bkColor"), subtitle->bkColor},
                  {QStringLiteral("align"), subtitle->align},
                  {QStringLiteral("valign"), subtitle->valign},
                  {QStringLiteral("displayMode"), subtitle->displayMode},
                  {QStringLiteral("fold"), subtitle->fold},
                  {QStringLiteral("areaWidth"), subtitle->areaWidth},
                  {QStringLiteral("areaHeight"), subtitle->areaHeight},
                  {QStringLiteral("foldSize"), subtitle->foldSize},
                  {QStringLiteral("scrollSpeed"), subtitle->scrollSpeed},
                  {QStringLiteral("scrollDirection"), subtitle->scrollDirection},
                  {QStringLiteral("scrollSpace"), subtitle->scrollSpace}};
    }
    return QSharedPointer<ZRenderEffectObj>::create(SubtitleEffect, params, true);
}
} // namespace zprogramitem

ZRenderRectBase *ZProgramItem::renderFileOnCanvas(ZProgramFileItemBase *file, const PointRect &destination, bool flag)
{
    if (!file || !m_canvas)
        return nullptr;
    st_ProgramFileInfoStru *record = file->fileInfo();
    record->position = destination;

    const QString fileName = record->type == MT_Playlist ? record->name.left(8) : record->name;
    st_RenderRectInfo info;
    info.name = QStringLiteral("File[%1]->Canvas[%2]").arg(fileName, m_canvas->name());
    info.owner = file;
    info.srcObj = file->coreObj();
    info.dstObj = m_canvas->renderTarget();
    info.dstCanvas = m_canvas;
    ZMediaItemBase *media = file->mediaItem();
    info.srcRect = media ? media->region() : PointRect{};
    info.dstRect = destination;
    double rotation = pointRectAngle(destination) * 180.0 / 3.141592653589;
    if (qRound(rotation) >= 360)
        rotation = 0;
    info.rotation = float(rotation);
    info.frameProperty.color = 0xff00ffff;
    info.frameProperty.lineWidth = 1;
    info.frameProperty.lineStyle = 1;
    info.frameProperty.angle = info.rotation;
    info.frameProperty.textSize = 3;
    info.frameProperty.shown = 1;
    info.frameProperty.flags = 0;
    info.visible = flag;
    info.mode = isRealStageObject(renderStage()) ? 2 : 1;
    float aspect = record->fAspect;
    int width = record->width;
    int height = record->height;
    fitSizeKeepRatio(record->width, record->height, aspect, width, height);
    info.size = QSize(width, height);
    info.hdrToSdr = media && media->isHdrToSdr();

    ZRenderRectManager *manager = ZRenderRectManager::instance();
    ZRenderRectBase *rect =
        record->type == MT_Audio ? manager->addRenderRectDelegate(info) : manager->addRenderRect(info);
    if (!rect)
        return nullptr;
    if (record->type & (MT_PPT | MT_Word | MT_Excel)) {
        st_FrameProperty maskProperty;
        maskProperty.shown = 1;
        rect->addMaskFrame(maskProperty);
    }
    if (record->type & MT_Subtitle) {
        // The scrolling text is drawn by its render effect, made from the subtitle's settings.
        rect->effectObjList(true).append(zprogramitem::subtitleEffect(media));
    }
    rect->setName(info.name);
    rect->setPlayProperty(file->playProperty());
    return rect;
}

QList<ZProgramFileItemBase *> ZProgramItem::getAllFiles(int mask) const
{
    return getFiles([mask](ZProgramFileItemBase *file) { return (file->mediaType() & mask) != 0; });
}

QList<ZProgramFileItemBase *> ZProgramItem::getFiles(const FilePredicate &accept) const
{
    QList<ZProgramFileItemBase *> found;
    QMutexLocker locker(&m_layerLock);
    for (const LayerPtr &layer : m_layers) {
        for (const ZProgramLayerItem::FilePtr &file : layer->files()) {
            if (file && (!accept || accept(file.data())))
                found.append(file.data());
        }
    }
    return found;
}

ZProgramFileItemBase *ZProgramItem::getOneFile(const FilePredicate &accept) const
{
    QMutexLocker locker(&m_layerLock);
    for (const LayerPtr &layer : m_layers) {
        for (const ZProgramLayerItem::FilePtr &file : layer->files()) {
            if (file && (!accept || accept(file.data())))
                return file.data();
        }
    }
    return nullptr;
}

int ZProgramItem::fileCount(int mask) const
{
    return getAllFiles(mask).size();
}

ZProgramFileItemBase *ZProgramItem::getProgramFileOfCloneID(const QString &cloneId) const
{
    return getOneFile([&](ZProgramFileItemBase *file) {
        if (file->cloneID() != cloneId)
            return false;
        ZRenderRectBase *rect = file->renderRect();
        return !rect || rect->switchFlag() != st_RenderRectInfo::SwitchingOut;
    });
}

int ZProgramItem::getFileIndexInProgram(ZProgramFileItemBase *file) const
{
    if (!file || !file->layer() || file->layer()->program() != this)
        return 0;
    return getLayerFileStartIndex(file->layer()) + file->layer()->indexOf(file);
}

bool ZProgramItem::haveMediaType(int mask) const
{
    return getOneFile([mask](ZProgramFileItemBase *file) { return (file->mediaType() & mask) != 0; }) != nullptr;
}

bool ZProgramItem::isEmpty() const
{
    return getOneFile(nullptr) == nullptr;
}

ZProgramFileItemBase *ZProgramItem::getOneProgramFileAuioEnabled(ZProgramFileItemBase *skip) const
{
    return getOneFile([skip](ZProgramFileItemBase *file) {
        if (file == skip || !(file->mediaType() & zprogramitem::SoundKinds) || !file->isAudioEnabled())
            return false;
        ZRenderRectBase *rect = file->renderRect();
        return rect && rect->switchFlag() != st_RenderRectInfo::SwitchingOut;
    });
}

void ZProgramItem::getFileItemsHitPoint(const QPointF &point, QList<ZProgramFileItemBase *> &list) const
{
    QList<ZProgramFileItemBase *> pictures;
    QList<ZProgramFileItemBase *> sounds;
    for (ZProgramFileItemBase *file : getAllFiles(-1)) {
        ZRenderRectBase *rect = file->renderRect();
        if (!rect || !rect->isVisible())
            continue;
        // Transform mode 2 places the rectangle in the mapper's view
        const ZPointRectMapper *mapper = rect->info().mapper;
        const PointRect area = rect->transformMode() == 2 && mapper ? mapper->mapToView(rect->dstRect()) : rect->dstRect();
        if (!pointRectContains(area, point))
            continue;
        (file->mediaType() == MT_Audio ? sounds : pictures).append(file);
    }
    list << pictures << sounds;
}

ZProgramFileItemBase *ZProgramItem::getTopFileItemHitPoint(const QPointF &point) const
{
    QList<ZProgramFileItemBase *> list;
    getFileItemsHitPoint(point, list);
    return list.isEmpty() ? nullptr : list.last();
}

void ZProgramItem::setLocked(bool locked)
{
    for (ZProgramFileItemBase *file : getAllFiles(-1))
        file->setLocked(locked, false);
}

void ZProgramItem::updateFileSetting()
{
    for (ZProgramFileItemBase *file : getAllFiles(-1))
        file->setAudioEnabled(file->isAudioEnabled(), true);
}

int ZProgramItem::clearContent(bool removeAllLayers, bool force)
{
    for (ZProgramFileItemBase *file : getAllFiles(-1)) {
        if (file->isLocked() && !force)
            continue;
        file->setRenderRectVisible(false);
        if (ZRenderRectBase *rect = file->renderRect())
            rect->setFrameVisible(false, false);
    }
    int kept = 0;
    QList<LayerPtr> layers;
    {
        QMutexLocker locker(&m_layerLock);
        layers = m_layers;
    }
    for (const LayerPtr &layer : layers) {
        if (layer->isLocked() && !force)
            continue;
        for (const ZProgramLayerItem::FilePtr &file : layer->files()) {
            if (file->isLocked() && !removeAllLayers && !force) {
                ++kept;
                continue;
            }
            layer->removeFileItem(file.data(), true);
        }
        layer->removeAllControls();
    }
    if (removeAllLayers)
        clearLayer();
    return kept;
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
    auto *message = static_cast<ZAnyDataEvent *>(event);
    switch (int(event->type())) {
    case 1299:
        // The engine callback sends the engine's state type; other senders an int
        onPlayState(message->holds<PLAYER_STATE>() ? int(message->value<PLAYER_STATE>(PS_READY)) : message->value<int>(-1));
        return;
    case 1266: {
        const auto point = message->value<std::pair<int, int>>({0, 0});
        refreshFileFrame(point.first);
        return;
    }
    case 1711: {
        const auto rename = message->value<std::pair<QString, ZMediaItemBase *>>({QString(), nullptr});
        if (rename.second && rename.first == m_info.name) {
            m_info.name = rename.second->info().name;
            ZMsgEngine::instance()->postMessageFrom(this, 1503, static_cast<QObject *>(this), false);
        }
        return;
    }
    default:
        QObject::customEvent(event);
    }
}
