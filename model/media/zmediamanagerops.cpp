// The media library as it runs: the engine-object registry, files that come and go, key pictures,
// the pre-plan markers of the stages, the pre-plan group list and the media of local pre-plans.
#include "model/media/zmediamanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

#include "model/media/imediaoutputs.h"
#include "model/media/ipagedmedia.h"
#include "model/media/iplaylistmedia.h"
#include "model/media/ipreplanmedia.h"
#include "ivideoplayercom.h"
#include "base/core/zcommandmanager.h"
#include "zconfiger.h"
#include "model/media/zcoremediauser.h"
#include "model/media/zfilewatcher.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zpointrect.h"
#include "base/core/zprojectopen.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediakindinfo.h"

namespace zmediamanagerops {

// Every watcher is told the item's init state.
void tellWatchers(ZMediaItemBase *item)
{
    const int state = item->initState();
    for (ZCoreMediaUser *watcher : item->watchers())
        watcher->onCreatorInitState(item, state);
}

// True once the file is there and can be read as a picture; events other than user input are
// handled meanwhile.
bool waitPictureWritten(const QString &path, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (true) {
        if (QImageReader(path).canRead())
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(10);
    }
}

// Every "file" pack below the pack, at any depth.
void collectFilePacks(const ZDataPack &pack, QVector<ZDataPack> &files)
{
    for (const ZDataPack &child : pack.children()) {
        if (child.name() == QLatin1String("file"))
            files.append(child);
        collectFilePacks(child, files);
    }
}
} // namespace zmediamanagerops

void ZMediaManager::onPictureOptChanged(const void *picture)
{
    ZImageMediaItem *found = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        for (const auto &item : qAsConst(m_items)) {
            auto *image = qobject_cast<ZImageMediaItem *>(item.get());
            if (image && static_cast<const void *>(image) == picture && !image->isRemoved())
                found = image;
        }
    }
    if (!found)
        return;
    const QString copy = found->optimizedPath();
    if (copy.isEmpty())
        return;
    if (found->isPictureOpt()) {
        m_watcher->addPath(copy, false);
        return;
    }
    m_watcher->removePath(copy);
    if (!QFileInfo::exists(found->sourcePath()))
        found->setSourceState(6);
}

bool ZMediaManager::onOptimisedPictureChanged(ZImageMediaItem *picture, const QString &path)
{
    const QString absolute = QFileInfo(picture->sourcePath()).absoluteFilePath();
    const QString copy = picture->optimizedPath();
    if (absolute == path || picture->sourcePath() == path) {
        // The source changed, came or went: optimised again from it.
        picture->setSourceState(7);
        picture->setInitState(3);
        emit optimiseImageRequested(picture->guid(), true, picture->optSize().width(),
                                    picture->optSize().height(), false);
        picture->loadThumbnail();
        return true;
    }
    if (copy.isEmpty() || (copy != path && QFileInfo(copy).absoluteFilePath() != path) || QFileInfo::exists(copy))
        return false;
    // The copy went: the picture shows its own file again, or fails when that is gone too.
    picture->storePictureOpt(false);
    if (QFileInfo::exists(picture->sourcePath())) {
        picture->loadThumbnail();
        picture->setInitState(3);
    } else {
        startInit(picture);
        picture->loadThumbnail();
    }
    return true;
}

QList<const void *> ZMediaManager::registeredCores() const
{
    std::unique_lock<std::mutex> lock(m_coreMutex);
    return m_cores.keys();
}

bool ZMediaManager::isNodeAlive(ZMediaNode *node) const
{
    return node && ZSafeObjectRegistry::instance()->isAlive(node);
}

QList<ZMediaGroup *> ZMediaManager::allPrePlanGroups() const
{
    QList<ZMediaGroup *> groups;
    findGroups(topGroup(PrePlanGroupType), groups, true);
    return groups;
}

void ZMediaManager::onMediaSystemFileChanged(const QString &path, bool exists)
{
    using namespace zmediamanagerops;
    QList<std::shared_ptr<ZMediaItemBase>> items;
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        items = m_items.values();
    }
    const int state = exists ? 7 : 6;
    for (const std::shared_ptr<ZMediaItemBase> &shared : qAsConst(items)) {
        ZMediaItemBase *item = shared.get();
        if (!item || item->isRemoved())
            continue;
        const int type = item->mediaType();
        if (type == MT_Picture) {
            auto *picture = qobject_cast<ZImageMediaItem *>(item);
            if (picture && picture->isPictureOpt()) {
                if (onOptimisedPictureChanged(picture, path))
                    tellWatchers(item);
                continue;
            }
            if (item->path() != path && QFileInfo(item->path()).absoluteFilePath() != path)
                continue;
            if (QFileInfo::exists(path)) {
                item->setSourceState(7);
                item->setInitState(3);
            } else {
                item->setSourceState(6);
            }
            startInit(item);
            item->loadThumbnail();
            tellWatchers(item);
            continue;
        }
        if (QFileInfo(item->path()).absoluteFilePath() != path)
            continue;
        if (ZMediaKinds::has(type, ZMediaKindInfo::ReprobedFromDisk)) {
            item->setSourceState(state);
            if (exists) {
                // Probed again on the pool, as a new item is.
                startInit(item);
                item->loadThumbnail();
            }
        } else if (ZMediaKinds::has(type, ZMediaKindInfo::Document)) {
            // A document that went away keeps what it showed.
            if (exists && dynamic_cast<IPagedMedia *>(item)) {
                item->setSourceState(7);
                if (item->initState() != 2 && item->initState() != 3)
                    startInit(item);
            }
        } else if (type == MT_ImageSequence) {
            item->setSourceState(state);
            if (exists)
                startInit(item);
        } else {
            continue;
        }
        tellWatchers(item);
    }
    emit mediaFileChanged(path, exists);
}

bool ZMediaManager::isOwnKVPicture(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    static const QRegularExpression name(QStringLiteral(R"(^ZV\[.*\]\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-)"
                                                        R"([0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}\.jpg$)"));
    if (!name.match(file.fileName()).hasMatch())
        return false;
    const QString folder = QFileInfo(ZConfiger::getKVPicPath()).canonicalFilePath();
    return !folder.isEmpty() && file.canonicalPath() == folder;
}

void ZMediaManager::setKeyPictureIdleAction(ZMediaItemBase *item, const QString &path)
{
    if (!item)
        return;
    const QString guid = item->guid();
    item->setIdleHook([this, guid, path](ZCoreMediaCreator *) {
        // Any thread: the work runs later on the main thread.
        QMetaObject::invokeMethod(
            this,
            [this, guid, path] {
                auto *left = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
                if (left)
                    removeItem(left);
                if (ZCMD::isProjectOpen() && isOwnKVPicture(path))
                    QFile::remove(path);
            },
            Qt::QueuedConnection);
    });
}

ZMediaItemBase *ZMediaManager::saveKVPicture(ZProgramFileItemBase *file)
{
    ZKeyPictureSource source;
    const bool shown = file && mediaOutputs()->keyPictureSource(file, &source);
    ZMediaItemBase *media = source.media;
    if (!media)
        return nullptr;
    ZMediaGroup *group = keyPictureGroup();
    if (!group || !shown)
        return nullptr;
    // The name is part of a file name: no folder steps.
    QString name = media->name();
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    const QString fileName = QStringLiteral("ZV[") + name + QStringLiteral("]") + ZSafeObjectRegistry::createGuid()
                             + QStringLiteral(".jpg");
    const QString path = ZConfiger::getKVPicPath() + QLatin1Char('/') + fileName;
    QString display = media->name();
    if (display.contains(QLatin1Char('.')))
        display = display.left(display.lastIndexOf(QLatin1Char('.')));
    display += QStringLiteral(".jpg");

    IVideoPlayerCOM *engine = ZShowEngine::player();
    if (!engine)
        return nullptr;
    float width = 0;
    float height = 0;
    pointRectSize(source.target, &width, &height);
    const int w = int(width);
    const int h = int(height);
    if (w <= 0 || h <= 0)
        return nullptr;
    IZorvaneRenderObject *objects[1] = {source.object};
    // The part of the source the rectangle shows; all zero stands for the whole source.
    const bool whole = pointRectEquals(source.part, PointRect{});
    PointRect area[1] = {whole ? pointRectFromRect(QRectF(0, 0, w, h)) : source.part};
    const std::u16string wide = path.toStdU16String();
    if (engine->Capture(objects, area, 1, uint32_t(w), uint32_t(h), wide.c_str()) < 0)
        return nullptr;
    // The engine writes the file on its render thread.
    if (!zmediamanagerops::waitPictureWritten(path, KVPictureWaitMs))
        return nullptr;

    const QString guid = ZSafeObjectRegistry::createGuid();
    addFileByCommand(group->guid(), path, guid);
    auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    if (!item)
        return nullptr;
    emit renameRequested(guid, display);
    setKeyPictureIdleAction(item, path);
    return item;
}

void ZMediaManager::forgetPrePlan(IPrePlanMedia *preplan)
{
    for (PrePlanMark *marker : {&m_realPrePlan, &m_preeditPrePlan, &m_nextRealPrePlan, &m_nextPreeditPrePlan,
                                &m_outputMainKv, &m_preeditMainKv}) {
        if (marker->media == preplan)
            *marker = PrePlanMark();
    }
}

void ZMediaManager::setCurrentRealPrePlan(IPrePlanMedia *preplan)
{
    ZMediaGroup *group = preplan ? preplan->asMediaItem()->parentGroup() : nullptr;
    if (group && group->groupType() == TemporaryGroupType)
        return;
    if (m_realPrePlan.media) {
        if (st_PreplanMediaStru *record = m_realPrePlan.media->preplanRecord())
            record->isusing = false;
    }
    if (preplan) {
        if (st_PreplanMediaStru *record = preplan->preplanRecord())
            record->isusing = true;
    }
    m_realPrePlan = PrePlanMark(preplan);
    m_nextRealPrePlan = PrePlanMark();
    m_outputMainKv = PrePlanMark();
}

void ZMediaManager::setCurrentPreeditPrePlan(IPrePlanMedia *preplan)
{
    m_preeditPrePlan = PrePlanMark(preplan);
    m_nextPreeditPrePlan = PrePlanMark();
    m_preeditMainKv = PrePlanMark();
}

void ZMediaManager::setNextRealPrePlan(IPrePlanMedia *preplan)
{
    m_nextRealPrePlan = PrePlanMark(preplan);
}

void ZMediaManager::setNextPreeditPrePlan(IPrePlanMedia *preplan)
{
    m_nextPreeditPrePlan = PrePlanMark(preplan);
}

QList<ZMediaItemBase *> ZMediaManager::mediaOfLocalPrePlans() const
{
    QList<ZMediaItemBase *> found;
    const QList<PointRect> screens = mediaOutputs()->localScreenRegions();
    if (screens.isEmpty())
        return found;
    const auto add = [&found](ZMediaItemBase *item) {
        if (item && !found.contains(item))
            found.append(item);
    };
    QList<std::shared_ptr<ZMediaItemBase>> items;
    {
        std::unique_lock<std::mutex> lock(m_itemMutex);
        items = m_items.values();
    }
    for (const std::shared_ptr<ZMediaItemBase> &item : qAsConst(items)) {
        const auto *record = item && (item->mediaType() & 0x20000)
                                 ? dynamic_cast<const st_PreplanMediaStru *>(&item->info())
                                 : nullptr;
        if (!record)
            continue;
        QVector<ZDataPack> files;
        zmediamanagerops::collectFilePacks(record->programs, files);
        for (const ZDataPack &file : qAsConst(files)) {
            const PointRect position = pointRectFromString(file.value(QStringLiteral("position")).toString());
            const bool shown = std::any_of(screens.cbegin(), screens.cend(), [&position](const PointRect &screen) {
                return pointRectIntersects(position, screen, false);
            });
            if (!shown)
                continue;
            ZMediaItemBase *media = findItem(file.value(QStringLiteral("resourceid")).toString());
            if (file.value(QStringLiteral("type")).toInt() == 0x400) {
                if (auto *playlist = dynamic_cast<IPlayListMedia *>(media)) {
                    for (const QString &entry : playlist->entryGuids())
                        add(findItem(entry));
                }
            } else {
                add(media);
            }
        }
    }
    return found;
}

ZMediaGroup *ZMediaManager::currentLibGroup() const
{
    ZMediaGroup *group = m_currentLibGroup;
    return group && ZSafeObjectRegistry::instance()->isAlive(group) ? group : nullptr;
}

void ZMediaManager::setCurrentLibGroup(ZMediaGroup *group)
{
    m_currentLibGroup = group;
}

void ZMediaManager::clearPrePlanUsedMarks()
{
    ZMediaGroup *library = topGroup(PrePlanGroupType);
    if (!library)
        return;
    for (ZMediaItemBase *item : library->collectMediaItems({}, true)) {
        if (auto *preplan = dynamic_cast<IPrePlanMedia *>(item))
            preplan->setUsed(false);
    }
}
