#include "model/show/zprogramitem.h"
#include "model/show/istagedirectory.h"
#include "model/rects/zpointrectmapper.h"

#include <QtMath>
#include <cmath>

#include "engine/core/ivideoplayercom.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrendereffectorbase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zshowengine.h"
#include "base/core/zutility.h"
#include "model/media/zmediakindinfo.h"

// ZProgramItem: its file items, placing them on the canvas, finding and clearing them.


PointRect ZProgramItem::splitPartPosition(const ZMediaItemBase *media, const PointRect &position)
{
    // A split part of a device group's stream takes its cell of the split grid, so the parts
    // together show the whole picture
    if (!media)
        return position;
    int column = -1;
    int row = -1;
    media->deviceWindowOffset(column, row);
    if (column < 0 || row < 0)
        return position;
    const int width = media->info().width;
    const int height = media->info().height;
    return pointRectFromRect(QRectF(column * width, row * height, width, height));
}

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

ZRenderRectBase *ZProgramItem::renderFileOnCanvas(ZProgramFileItemBase *file, const PointRect &destination, bool flag)
{
    if (!file || !m_canvas)
        return nullptr;
    file->storePosition(destination);
    const st_ProgramFileInfoStru *record = file->fileInfo();

    const QString fileName = record->type == MT_Playlist ? record->name.left(8) : record->name;
    st_RenderRectInfo info;
    info.name = QStringLiteral("File[%1]->Canvas[%2]").arg(fileName, stageDirectory()->canvasName(m_canvas));
    info.owner = file;
    info.srcObj = file->coreObj();
    info.dstObj = stageDirectory()->canvasRenderTarget(m_canvas);
    info.dstCanvas = stageDirectory()->canvasObject(m_canvas);
    ZMediaItemBase *media = file->mediaItem();
    info.srcRect = media ? media->region() : PointRect{};
    info.dstRect = destination;
    double rotation = pointRectAngle(destination) * 180.0 / 3.141592653589;
    if (qRound(rotation) >= 360)
        rotation = 0;
    // A stored turned rectangle keeps its corners on whole pixels, which give its angle only to a
    // fraction of a degree: the record's own angle, when it is that one, is taken exactly
    const double off = std::remainder(rotation - double(record->angle), 360.0);
    if (std::abs(off) < 0.5)
        rotation = record->angle;
    info.rotation = float(rotation);
    info.frameProperty.color = 0xff00ffff;
    info.frameProperty.lineWidth = 1;
    info.frameProperty.lineStyle = 1;
    info.frameProperty.angle = info.rotation;
    info.frameProperty.textSize = 3;
    info.frameProperty.shown = 1;
    info.frameProperty.flags = 0;
    info.visible = flag;
    info.mode = stageDirectory()->isOutputStage(renderStage()) ? 2 : 1;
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
    // A sound's switches fade its volume only
    if (record->type == MT_Audio) {
        for (const QSharedPointer<ZRenderEffectorBase> &effector : rect->effectorList())
            effector->setAlphaEnabled(false);
    }
    if (record->type & (MT_PPT | MT_Word | MT_Excel)) {
        st_FrameProperty maskProperty;
        maskProperty.shown = 1;
        rect->addMaskFrame(maskProperty);
    }
    // The engine places and scrolls a subtitle's text by the subtitle's own render effect
    if (media && (record->type & MT_Subtitle))
        media->prepareProgramRect(rect);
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
        if (file == skip || !ZMediaKinds::has(file->mediaType(), ZMediaKindInfo::CarriesSound) || !file->isAudioEnabled())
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
