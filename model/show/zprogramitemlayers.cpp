#include "model/show/zprogramitem.h"

#include <algorithm>

#include "model/media/ipreplanmedia.h"
#include "model/show/istagedirectory.h"
#include "engine/core/izorvanemedia.h"
#include "engine/core/izorvaneprogram.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zcontrolitem.h"
#include "model/media/zcoremediauser.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zprojectopen.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/common/zuniquename.h"

// ZProgramItem: its layers, made from packs and kept in order.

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

ZProgramLayerItem *ZProgramItem::insertLayer(const LayerPtr &layer, int index)
{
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
    zmsg::post<ZMsg::LayerAdded>(nullptr, layer.data(), false);
    return layer.data();
}

ZProgramLayerItem *ZProgramItem::addLayer(const ZDataPack &layerPack, bool filesFlag)
{
    LayerPtr layer(new ZProgramLayerItem(layerPack, this));
    insertLayer(layer, -1);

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
            && !stageDirectory()->onOutputScreens(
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
        zmsg::post<ZMsg::ControlAdded>(nullptr, control, false);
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
    IPrePlanMedia *preplan = fromPrePlanMedia();
    IPrePlanMedia *source = preplan ? preplan->cloneSource(false) : nullptr;
    if (source && ZCMD::isProjectOpen()) {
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
    if (stage && stageDirectory()->stageId(stage).compare(ZStageIds::OutputStage, Qt::CaseInsensitive) == 0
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
    return insertLayer(LayerPtr(new ZProgramLayerItem(info, this)), -1);
}

ZProgramLayerItem *ZProgramItem::addLayer(const QString &guid, const QString &name, int index)
{
    return insertLayer(LayerPtr(new ZProgramLayerItem(guid, name, this)), index);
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
    zmsg::post<ZMsg::LayerRemoving>(nullptr, layer, false);
    if (!layer)
        return false;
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
    return !removed.isNull();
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
    zmsg::post<ZMsg::CurrentLayerChanged>(nullptr, layer, false);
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
