#include "drivers/timeline/ztimelinelayer.h"

#include <QMimeData>

#include "actions/commands/cmdcontroladd.h"
#include "actions/commands/cmdcontrolremove.h"
#include "actions/commands/cmdlayermove.h"
#include "actions/commands/cmdprogramfileadd.h"
#include "actions/commands/cmdprogramfileremove.h"
#include "actions/commands/cmdtoolentry.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zcontrolitem.h"
#include "model/media/zeffectmediaitem.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "actions/user/zprogramflows.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/timeline/ztimelinecontrol.h"
#include "drivers/timeline/ztimelinedropfile.h"
#include "drivers/timeline/ztimelinefile.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "actions/user/zfileflows.h"

ZTimeLineLayer::ZTimeLineLayer(ZTimeLineProgram *program, ZProgramLayerItem *layer, QObject *parent)
    : QObject(parent), m_layer(layer), m_program(program)
{
    for (int id : {ZMsg::FileListChanged, ZMsg::FileDeleted, ZMsg::LayerChanged, ZMsg::ControlAdded,
                   ZMsg::ControlRemoving, ZMsg::LayerMoved, ZMsg::ControlChanged, ZMsg::FileMovedLayer,
                   ZMsg::ControlMovedLayer})
        ZMsgEngine::instance()->subscribe(this, id);
}

ZTimeLineLayer::~ZTimeLineLayer()
{
    ZMsgEngine::instance()->removeReceiver(this);
    qDeleteAll(m_files);
    qDeleteAll(m_controls);
    // The row and its cells go with the mirror
    delete m_row.data();
}

bool ZTimeLineLayer::acceptsDrag(const QMimeData *data)
{
    const QString format = data ? data->formats().value(0) : QString();
    return format.contains(QLatin1String("zmedia")) && !format.contains(QLatin1String("preplan"));
}

bool ZTimeLineLayer::acceptsDrop(const QMimeData *data, bool overFileCell)
{
    if (data && data->formats().value(0) == QLatin1String("zmedia/effect"))
        return overFileCell;
    return acceptsDrag(data);
}

bool ZTimeLineLayer::dropMedia(const QMimeData *data, ZTimeLineFile *target, int time)
{
    if (!data || !m_layer)
        return false;
    const QString format = data->formats().value(0);
    if (format == QLatin1String("zmedia/preplan"))
        return false;
    ZMediaItemBase *media = ZMediaManager::instance()->findItem(ZTimeLineDropFile::guidOf(data));
    if (!media)
        return false; // the drag names no item of the library
    if (format == QLatin1String("zmedia/effect")) {
        auto *effect = qobject_cast<ZEffectMediaItem *>(media);
        if (!effect || !target || !target->file())
            return false;
        QList<QPair<QString, QVariant>> values;
        for (const RenderEffectParam &param : effect->params())
            values.append({param.name, param.value});
        ZFileFlows::addEffect(target->file(), effect->effectType(), values);
        return true;
    }
    int type = media->info().type;
    if (target && target->file() && ZMediaManager::typeFlag0(type)
        && ZMediaManager::typeFlag0(target->file()->mediaType())) {
        ZProgramFlows::replaceFileItem(target->file(), media, 1);
        return true;
    }
    // A tool of the library is a template: the drop places an instance of its own, as on the canvas
    if (media->mediaType() == CmdImpl::ToolEntryType) {
        media = CmdImpl::mediaToPlace(media, ZSafeObjectRegistry::createGuid());
        if (!media)
            return false;
        type = media->info().type;
    }
    int w = 512, h = 512;
    if (type != 2) {
        w = media->info().width ? media->info().width : 960;
        h = media->info().height ? media->info().height : 540;
    }
    const PointRect rect = pointRectFromRect(QRectF(0, 0, w, h));
    const QString guid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(
        ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Add(guid, media->guid(), m_layer->guid(), rect, time, false)));
    // The new file starts where it was dropped (the program container places every new file at 0)
    auto *file = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    if (ZTimeLineFile *mirror = file ? m_files.value(file) : nullptr) {
        ZPlayProperty property = mirror->playProperty();
        if (property.offset != time) {
            property.offset = qBound(0, time, 86400000);
            mirror->setPlayProperty(property);
        }
    }
    emit placedAt(time);
    return true;
}

bool ZTimeLineLayer::insertControl(int type, int time)
{
    if (!m_layer)
        return false;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Control::Add(m_layer, type, time)));
    emit placedAt(time);
    return true;
}

bool ZTimeLineLayer::removeControl(ZTimeLineControl *control)
{
    if (!control || !control->control())
        return false;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Control::Remove(control->control())));
    return true;
}

bool ZTimeLineLayer::removeFile(ZTimeLineFile *file)
{
    if (!file || !file->file())
        return false;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Remove(file->file()->guid())));
    return true;
}

void ZTimeLineLayer::moveLayer(int index)
{
    if (m_layer)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Layer::Move(m_layer, index)));
}

void ZTimeLineLayer::rename(const QString &name)
{
    if (m_layer)
        m_layer->setName(name);
}

void ZTimeLineLayer::setHeight(int height)
{
    if (m_layer && m_layer->info().height != height)
        m_layer->setHeight(height);
}

QString ZTimeLineLayer::name() const
{
    return m_layer ? m_layer->name() : QString();
}

int ZTimeLineLayer::height() const
{
    return m_layer ? m_layer->info().height : 32;
}

bool ZTimeLineLayer::isLocked() const
{
    return m_layer && m_layer->isLocked();
}

bool ZTimeLineLayer::isMute() const
{
    return m_layer && m_layer->isMuted();
}

bool ZTimeLineLayer::isVisible() const
{
    return m_layer && m_layer->isVisible();
}

void ZTimeLineLayer::addFileDone(ZProgramFileItemBase *file)
{
    if (!file || m_files.contains(file))
        return;
    auto *mirror = new ZTimeLineFile(this, file);
    m_files.insert(file, mirror);
    emit fileAdded(mirror, ZProgramManager::instance()->curSelectFile() == file);
}

void ZTimeLineLayer::removeFileDone(ZProgramFileItemBase *file)
{
    ZTimeLineFile *mirror = m_files.take(file);
    if (!mirror)
        return;
    emit fileRemoved(mirror);
    delete mirror;
}

void ZTimeLineLayer::changeFileLayerDone(ZProgramFileItemBase *file, ZProgramLayerItem *oldLayer)
{
    ZTimeLineLayer *old = m_program->layerOf(oldLayer);
    ZTimeLineFile *mirror = old ? old->m_files.take(file) : nullptr;
    if (!mirror)
        return;
    mirror->setLayer(this);
    m_files.insert(file, mirror);
    emit fileMovedIn(mirror);
}

void ZTimeLineLayer::addControlDone(ZControlItem *control)
{
    if (!control || m_controls.contains(control))
        return;
    auto *mirror = new ZTimeLineControl(this, control);
    m_controls.insert(control, mirror);
    emit controlAdded(mirror);
    ZProgramManager::instance()->setCurrentControl(control);
}

void ZTimeLineLayer::removeControlDone(ZControlItem *control)
{
    ZTimeLineControl *mirror = m_controls.take(control);
    if (!mirror)
        return;
    emit controlRemoved(mirror);
    delete mirror;
}

void ZTimeLineLayer::changeControlDone(ZControlItem *control)
{
    if (ZTimeLineControl *mirror = m_controls.value(control))
        emit controlChanged(mirror);
}

void ZTimeLineLayer::changeControlLayerDone(ZControlItem *control, ZProgramLayerItem *oldLayer)
{
    ZTimeLineLayer *old = m_program->layerOf(oldLayer);
    ZTimeLineControl *mirror = old ? old->m_controls.take(control) : nullptr;
    if (!mirror)
        return;
    mirror->setLayer(this);
    m_controls.insert(control, mirror);
    emit controlMovedIn(mirror);
}

void ZTimeLineLayer::repaintPointer()
{
    emit pointerRepaintRequested();
}

void ZTimeLineLayer::customEvent(QEvent *event)
{
    if (!m_layer)
        return;
    switch (int(event->type())) {
    case ZMsg::FileListChanged:
        if (ZProgramFileItemBase *file = zmsg::read<ZMsg::FileListChanged>(event); file && file->layer() == m_layer) {
            addFileDone(file);
            repaintPointer();
        }
        break;
    case ZMsg::FileDeleted:
        if (ZProgramFileItemBase *file = zmsg::read<ZMsg::FileDeleted>(event); file && m_files.contains(file)) {
            removeFileDone(file);
            repaintPointer();
        }
        break;
    case ZMsg::FileMovedLayer: {
        const auto moved = zmsg::read<ZMsg::FileMovedLayer>(event);
        if (moved && moved->first && moved->first->layer() == m_layer)
            changeFileLayerDone(moved->first, moved->second);
        break;
    }
    case ZMsg::ControlAdded:
        if (ZControlItem *control = zmsg::read<ZMsg::ControlAdded>(event); control && control->layer() == m_layer) {
            addControlDone(control);
            repaintPointer();
        }
        break;
    case ZMsg::ControlRemoving:
        if (ZControlItem *control = zmsg::read<ZMsg::ControlRemoving>(event); control && m_controls.contains(control)) {
            removeControlDone(control);
            repaintPointer();
        }
        break;
    case ZMsg::ControlChanged:
        if (ZControlItem *control = zmsg::read<ZMsg::ControlChanged>(event); control && control->layer() == m_layer) {
            changeControlDone(control);
            repaintPointer();
        }
        break;
    case ZMsg::ControlMovedLayer: {
        const auto moved = zmsg::read<ZMsg::ControlMovedLayer>(event);
        if (moved && moved->first && moved->first->layer() == m_layer)
            changeControlLayerDone(moved->first, moved->second);
        break;
    }
    case ZMsg::LayerChanged:
        if (zmsg::read<ZMsg::LayerChanged>(event) == m_layer)
            emit settingsChanged();
        break;
    case ZMsg::LayerMoved: {
        if (const auto moved = zmsg::read<ZMsg::LayerMoved>(event); moved && moved->first == m_layer)
            emit placeChanged(moved->second);
        break;
    }
    default:
        break;
    }
}
