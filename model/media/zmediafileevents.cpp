// The media manager's file events and key pictures.
#include "model/media/zmediafileevents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>

#include "base/core/zpointrect.h"
#include "base/core/zprojectopen.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "engine/core/ivideoplayercom.h"
#include "model/media/imediaoutputs.h"
#include "model/media/ipagedmedia.h"
#include "model/media/zcoremediauser.h"
#include "model/media/zfilewatcher.h"
#include "model/media/zimagemediaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediaitemmap.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"
#include "platform/zconfig/zconfiger.h"

namespace zmediafileevents {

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
} // namespace zmediafileevents

ZMediaFileEvents::ZMediaFileEvents(ZMediaManager &owner, const ZMediaItemMap &items)
    : m_owner(owner)
    , m_items(items)
{
}

ZKeyPictures::ZKeyPictures(ZMediaManager &owner)
    : m_owner(owner)
{
}

void ZMediaFileEvents::onPictureOptChanged(const void *picture)
{
    ZImageMediaItem *found = nullptr;
    for (const auto &item : m_items.values()) {
        auto *image = qobject_cast<ZImageMediaItem *>(item.get());
        if (image && static_cast<const void *>(image) == picture && !image->isRemoved())
            found = image;
    }
    if (!found)
        return;
    const QString copy = found->optimizedPath();
    if (copy.isEmpty())
        return;
    if (found->isPictureOpt()) {
        m_owner.fileWatcher()->addPath(copy, false);
        return;
    }
    m_owner.fileWatcher()->removePath(copy);
    if (!QFileInfo::exists(found->sourcePath()))
        found->setSourceState(6);
}

bool ZMediaFileEvents::onOptimisedPictureChanged(ZImageMediaItem *picture, const QString &path)
{
    const QString absolute = QFileInfo(picture->sourcePath()).absoluteFilePath();
    const QString copy = picture->optimizedPath();
    if (absolute == path || picture->sourcePath() == path) {
        // The source changed, came or went: optimised again from it.
        picture->setSourceState(7);
        picture->setInitState(3);
        emit m_owner.optimiseImageRequested(picture->guid(), true, picture->optSize().width(),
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
        m_owner.startInit(picture);
        picture->loadThumbnail();
    }
    return true;
}

void ZMediaFileEvents::onFileChanged(const QString &path, bool exists)
{
    using namespace zmediafileevents;
    const QList<std::shared_ptr<ZMediaItemBase>> items = m_items.values();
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
            m_owner.startInit(item);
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
                m_owner.startInit(item);
                item->loadThumbnail();
            }
        } else if (ZMediaKinds::has(type, ZMediaKindInfo::Document)) {
            // A document that went away keeps what it showed.
            if (exists && dynamic_cast<IPagedMedia *>(item)) {
                item->setSourceState(7);
                if (item->initState() != 2 && item->initState() != 3)
                    m_owner.startInit(item);
            }
        } else if (type == MT_ImageSequence) {
            item->setSourceState(state);
            if (exists)
                m_owner.startInit(item);
        } else {
            continue;
        }
        tellWatchers(item);
    }
    }

bool ZKeyPictures::isOwn(const QString &path)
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

void ZKeyPictures::setIdleAction(ZMediaItemBase *item, const QString &path)
{
    if (!item)
        return;
    const QString guid = item->guid();
    item->setIdleHook([this, guid, path](ZCoreMediaCreator *) {
        // Any thread: the work runs later on the main thread.
        QMetaObject::invokeMethod(
            &m_owner,
            [this, guid, path] {
                auto *left = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
                if (left)
                    m_owner.removeItem(left);
                if (ZCMD::isProjectOpen() && isOwn(path))
                    QFile::remove(path);
            },
            Qt::QueuedConnection);
    });
}

ZMediaItemBase *ZKeyPictures::save(ZProgramFileItemBase *file)
{
    ZKeyPictureSource source;
    const bool shown = file && mediaOutputs()->keyPictureSource(file, &source);
    ZMediaItemBase *media = source.media;
    if (!media)
        return nullptr;
    ZMediaGroup *group = m_owner.keyPictureGroup();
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
    if (!zmediafileevents::waitPictureWritten(path, ZMediaManager::KVPictureWaitMs))
        return nullptr;

    const QString guid = ZSafeObjectRegistry::createGuid();
    m_owner.addFileByCommand(group->guid(), path, guid);
    auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid));
    if (!item)
        return nullptr;
    emit m_owner.renameRequested(guid, display);
    setIdleAction(item, path);
    return item;
}
