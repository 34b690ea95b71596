#include "kinds/bridge/ppt/zpowerpointmediaitem.h"

#include <QDataStream>
#include <QDebug>
#include <QFileInfo>
#include <QPixmap>
#include <QUuid>

#include "kinds/bridge/ppt/cmdpptsetting.h"
#include "kinds/bridge/st_officemediastru.h"
#include "kinds/bridge/zcapturesegment.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/common/zmd5cachemanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zofficetransfer.h"
#include "engine/core/izorvanefile.h"
#include "model/media/zmediamanager.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramofficefileitem.h"
#include "model/rects/zrenderrectbase.h"
#include <QTimer>
#include "base/common/zthreadinvoke.h"

namespace PPT_SPACE__ {
struct UseMemoryEvent : Event
{
    ZV_EVENT_NAME("UseMemoryEvent")
};
struct ChangeCaptureModeEvent : Event
{
    ZV_EVENT_NAME("ChangeCaptureModeEvent")
};
struct ChangeImageModeEvent : Event
{
    ZV_EVENT_NAME("ChangeImageModeEvent")
};
struct LoadSuccessEvent : Event
{
    ZV_EVENT_NAME("LoadSuccessEvent")
};
struct LoadFailEvent : Event
{
    ZV_EVENT_NAME("LoadFailEvent")
};
struct ReloadEvent : Event
{
    ZV_EVENT_NAME("ReloadEvent")
};
struct QuitEvent : Event
{
    ZV_EVENT_NAME("QuitEvent")
};
} // namespace PPT_SPACE__

namespace zpowerpointmediaitem {
using namespace PPT_SPACE__;
constexpr int CaptureMode = 1;
constexpr int ImageMode = 2;
constexpr int HookCapture = 16;
constexpr qint64 PlayStateChanged = 0x2000;

template <typename E> void post(StateMachine *machine)
{
    machine->postEvent(QSharedPointer<E>::create());
}

int configuredPreferredMode()
{
    ZConfiger *config = ZConfiger::instance();
    return config && config->getConfigBool(QStringLiteral("PPTImageMode")) ? ImageMode : CaptureMode;
}

QSharedPointer<State> emptyState(QSharedPointer<State>, QSharedPointer<Event>)
{
    return QSharedPointer<State>::create();
}
} // namespace zpowerpointmediaitem

ZPowerPointMediaItem::ZPowerPointMediaItem(std::shared_ptr<st_MediaInfoStru> info, const QSize &renderSize,
                                           QObject *parent)
    : ZOfficeMedia(std::move(info), parent), m_renderSize(renderSize)
{
    setMimeText(QStringLiteral("zmedia/ppt"));
    m_preferredMode = zpowerpointmediaitem::configuredPreferredMode();
    setExtraState(encodeExtraState(m_preferredMode));
    setFollowOffset(forward());
    setReleaseHook([this](IZorvaneMedia *core) { onCoreReleased(core); });
}

ZPowerPointMediaItem::~ZPowerPointMediaItem()
{
    // The objects go while this class's release hook can still run.
    if (hasAnyCore())
        ZCoreMediaCreator::releaseAllCores();
    zpowerpointmediaitem::post<PPT_SPACE__::QuitEvent>(this);
    quitShow();
    detachFrameMemory();
}

QByteArray ZPowerPointMediaItem::encodeExtraState(int preferredMode)
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream << qint32(preferredMode);
    return state;
}

void ZPowerPointMediaItem::setPreferredMode(int mode)
{
    m_preferredMode = mode;
    setExtraState(encodeExtraState(mode));
}

void ZPowerPointMediaItem::initStateMachine()
{
    using namespace zpowerpointmediaitem;
    m_root = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(m_modeSelect);
        state->addTransition(ReloadEvent::Name, m_root);
        return state;
    };
    m_modeSelect = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        m_activeMode = 0;
        m_captureFailed = false;
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { post<ChangeImageModeEvent>(this); };
        state->addTransition(ChangeImageModeEvent::Name, m_imageLoad);
        state->addTransition(ChangeCaptureModeEvent::Name, m_captureLoad);
        return state;
    };
    m_imageLoad = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        qDebug() << "_imageLoadState";
        m_activeMode = 0;
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { startImageLoad(); };
        state->addTransition(ChangeCaptureModeEvent::Name, m_captureLoad);
        state->addTransition(LoadSuccessEvent::Name, m_imagePlay);
        state->addTransition(LoadFailEvent::Name, &emptyState,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { setInitState(4); });
        return state;
    };
    m_imagePlay = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] {
            m_activeMode = ImageMode;
            setFrameSource([this](IZorvaneFile *file, bool force, int &width, int &height) {
                return pictureFrame(file, force, width, height);
            });
            showPage(currentPageIndex());
            setInitState(3);
            emit thumbnailChangedSignal();
        };
        return state;
    };
    m_captureLoad = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        qDebug() << "_captureLoadState";
        m_activeMode = 0;
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { startCaptureLoad(); };
        state->addTransition(QuitEvent::Name, &emptyState,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { quitShow(); });
        state->addTransition(ChangeImageModeEvent::Name, m_imageLoad);
        state->addTransition(LoadSuccessEvent::Name, m_capturePlay);
        state->addTransition(LoadFailEvent::Name, &emptyState,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { setInitState(4); });
        return state;
    };
    m_capturePlay = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { enterCapturePlaying(); };
        state->onExit = [this] { quitShow(); };
        state->addTransition(QuitEvent::Name, &emptyState);
        // A segment that does not attach sends the item back to image mode, capture failed.
        state->addTransition(ChangeImageModeEvent::Name, m_imageLoad,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { m_captureFailed = true; });
        state->addSubMachine(m_memoryWait);
        return state;
    };
    m_memoryWait = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(UseMemoryEvent::Name, m_memoryUse);
        return state;
    };
    m_memoryUse = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { attachFrameMemory(); };
        state->onExit = [this] { detachFrameMemory(); };
        return state;
    };
    // Events posted while the first states are entered wait for the start to finish.
    dispatching = true;
    init(m_root);
    dispatching = false;
    if (!queue.isEmpty())
        postEvent(queue.takeFirst());
}

bool ZPowerPointMediaItem::load()
{
    const QByteArray extra = extraState();
    if (extra.size() >= 4) {
        QDataStream stream(extra);
        qint32 mode = 0;
        stream >> mode;
        if (mode == zpowerpointmediaitem::CaptureMode || mode == zpowerpointmediaitem::ImageMode)
            m_preferredMode = mode;
    }
    if (!m_renderSize.isValid())
        m_renderSize = QSize(info().width > 0 ? info().width : 1920, info().height > 0 ? info().height : 1080);
    initStateMachine();
    return QFileInfo(info().path).isFile();
}

void ZPowerPointMediaItem::reload()
{
    if (initState() == 2)
        return;
    if (!current) {
        load();
        return;
    }
    zpowerpointmediaitem::post<PPT_SPACE__::ReloadEvent>(this);
}

bool ZPowerPointMediaItem::setFailed(const QString &text)
{
    invokeOnThread(this, [this, text] {
        info().excp = text;
        zpowerpointmediaitem::post<PPT_SPACE__::LoadFailEvent>(this);
    });
    return false;
}

bool ZPowerPointMediaItem::exportComplete() const
{
    const QDir folder(m_pages.path());
    return !m_pages.path().isEmpty() && folder.exists() && QFileInfo(folder.filePath(QStringLiteral("done.txt"))).isFile();
}

void ZPowerPointMediaItem::startImageLoad()
{
    using namespace zpowerpointmediaitem;
    setInitState(2);
    m_followShown = -1;
    // Pictures from here on: a show player (a failed capture's) is ended
    quitShow();
    const QString path = info().path;
    if (!QFileInfo(path).isFile()) {
        setSourceState(6);
        setFailed(tr("文件不存在:%1").arg(path));
        return;
    }
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString folder = cache ? cache->officeCachePath(path) : QString();
    if (folder.isEmpty() || !m_pages.setFolder(folder) || !m_followPages.setFolder(folder)) {
        setFailed(tr("文件不存在:%1").arg(path));
        return;
    }
    if (!exportComplete()) {
        ZOfficeServer *server = ZOfficeServer::instance();
        if (!server) {
            setFailed(tr("文档播放程序不可用"));
            return;
        }
        // Asked anew: an outcome the old handle kept is not taken again.
        quitShow();
        if (m_dispatcher)
            disconnect(m_dispatcher.data(), nullptr, this, nullptr);
        m_dispatcher.reset();
        m_dispatcher = server->officeDispacher(2, path, folder, folder);
        m_showDispatcher = false;
        m_dispatcher->connectOutcome(this, [this](int code, const QString &text) { onExportResult(code, text); });
        return;
    }
    const QPixmap first(QDir(folder).filePath(QStringLiteral("1.JPG")));
    setThumbnail(first, true);
    if (m_preferredMode == CaptureMode && !m_captureFailed)
        post<ChangeCaptureModeEvent>(this);
    else
        loadSucceeded(first.size(), true);
}

void ZPowerPointMediaItem::onExportResult(int code, const QString &text)
{
    using namespace zpowerpointmediaitem;
    if (code == 1) {
        setFailed(text);
        return;
    }
    const QPixmap first(QDir(m_pages.path()).filePath(QStringLiteral("1.JPG")));
    setThumbnail(first, true);
    // After a failed capture the item stays with the pictures (it went back and forth).
    if (m_preferredMode == CaptureMode && !m_captureFailed)
        post<ChangeCaptureModeEvent>(this);
    else if (first.isNull())
        setFailed(tr("图片获取失败"));
    else
        loadSucceeded(first.size(), true);
}

void ZPowerPointMediaItem::startCaptureLoad()
{
    using namespace zpowerpointmediaitem;
    setInitState(2);
    const QString path = info().path;
    if (!QFileInfo(path).isFile()) {
        setSourceState(6);
        setFailed(tr("文件不存在:%1").arg(path));
        return;
    }
    m_frameKey = QUuid::createUuid().toString();
    m_mapKey = QUuid::createUuid().toString();
    ZConfiger *config = ZConfiger::instance();
    const int animation = config ? config->getConfigInt(QStringLiteral("PPTAnimationTechnology")) : 0;
    const QString argument = QStringLiteral("%1|%2|%3,%4,%5,%6")
                                 .arg(m_frameKey, m_mapKey)
                                 .arg(currentPageIndex() + 1)
                                 .arg(m_renderSize.width())
                                 .arg(m_renderSize.height())
                                 .arg(animation == 0 ? 1 : 0);
    ZOfficeServer *server = ZOfficeServer::instance();
    if (!server) {
        m_captureFailed = true;
        post<ChangeImageModeEvent>(this);
        return;
    }
    quitShow();
    if (m_dispatcher)
        disconnect(m_dispatcher.data(), nullptr, this, nullptr);
    m_dispatcher = server->createOfficeDispacher(3, path, argument);
    m_showDispatcher = true;
    ZOfficeDispacher *show = m_dispatcher.data();
    show->connectOutcome(this, [this, show](int code, const QString &text) {
        if (m_dispatcher.data() == show)
            onCaptureResult(code, text);
    });
    connect(show, &ZOfficeDispacher::pageChanged, this, [this](int page) {
        {
            // DocHost counts from 1.
            ZOfficeMedia::setCurrentPageIndex(page - 1);
        }
        showPage(page - 1);
    });
    connect(show, &ZOfficeDispacher::playChanged, this, [this](bool playing) {
        if (st_OfficeMediaStru *record = officeRecord())
            record->playing = playing;
        for (ZCoreMediaUser *user : allCoreUsers())
            if (auto *file = dynamic_cast<ZProgramFileItemBase *>(user))
                zmsg::post<ZMsg::ProgramFileChanged>(file, PlayStateChanged, false);
    });
}

void ZPowerPointMediaItem::onCaptureResult(int code, const QString &text)
{
    using namespace zpowerpointmediaitem;
    const QStringList fields = text.split(QLatin1Char('X'), Qt::KeepEmptyParts);
    bool ok = code != 1 && fields.size() >= 5;
    int numbers[5] = {0, 0, 0, 0, 0};
    qint64 handle = 0;
    for (int i = 0; ok && i < 5; ++i) {
        bool numeric = false;
        if (i == 3)
            handle = fields.at(i).toLongLong(&numeric);
        else
            numbers[i] = fields.at(i).toInt(&numeric);
        ok = numeric;
    }
    // A report without slides or size is as good as none.
    if (ok && (numbers[0] <= 0 || numbers[1] <= 0 || numbers[2] <= 0))
        ok = false;
    if (!ok) {
        m_captureFailed = true;
        post<ChangeImageModeEvent>(this);
        return;
    }
    m_slideCount = numbers[0];
    m_captureWidth = numbers[1];
    m_captureHeight = numbers[2];
    m_windowHandle = handle;
    m_captureMethod = numbers[4];
    loadSucceeded(QSize(m_captureWidth, m_captureHeight), m_captureMethod != HookCapture);
}

void ZPowerPointMediaItem::loadSucceeded(const QSize &size, bool memoryImage)
{
    using namespace zpowerpointmediaitem;
    invokeOnThread(this, [this, size, memoryImage] {
        info().width = size.width();
        info().height = size.height();
        if (memoryImage != m_memoryImage) {
            {
                QMutexLocker locker(&m_objectLock);
                m_memoryImage = memoryImage;
            }
            rebindUsers(memoryImage);
        }
        applySizeToHolders(false);
        post<LoadSuccessEvent>(this);
        if (memoryImage)
            post<UseMemoryEvent>(this);
        setPage(m_pendingPage);
    });
}

void ZPowerPointMediaItem::enterCapturePlaying()
{
    m_activeMode = zpowerpointmediaitem::CaptureMode;
    setFrameSource([this](IZorvaneFile *file, bool force, int &width, int &height) {
        return pictureFrame(file, force, width, height);
    });
    if (m_captureWidth != info().width || m_captureHeight != info().height) {
        info().width = m_captureWidth;
        info().height = m_captureHeight;
        applySizeToHolders(false);
    }
    if (m_showDispatcher)
        m_dispatcher->setPlay(!allCoreUsers().isEmpty());
    setInitState(3);
}

void ZPowerPointMediaItem::quitShow()
{
    // The export is shared by the items of the document and finishes on its own.
    if (m_dispatcher && m_showDispatcher) {
        disconnect(m_dispatcher.data(), nullptr, this, nullptr);
        m_dispatcher->quit();
        m_dispatcher.reset();
        m_showDispatcher = false;
    }
}

void ZPowerPointMediaItem::attachFrameMemory()
{
    auto segment = std::make_unique<ZCaptureSegment>(m_frameKey);
    if (!segment->attach()) {
        zpowerpointmediaitem::post<PPT_SPACE__::ChangeImageModeEvent>(this);
        return;
    }
    QMutexLocker locker(&m_frameLock);
    m_segment = std::move(segment);
    m_captureFrame = QImage();
    m_frames = [this](IZorvaneFile *, bool, int &width, int &height) { return readCaptureFrame(width, height); };
}

void ZPowerPointMediaItem::detachFrameMemory()
{
    QMutexLocker locker(&m_frameLock);
    if (!m_segment)
        return;
    m_frames = nullptr;
    m_segment.reset();
    m_captureFrame = QImage();
}

void ZPowerPointMediaItem::setFrameSource(Frames source)
{
    QMutexLocker locker(&m_frameLock);
    m_frames = std::move(source);
}

const uchar *ZPowerPointMediaItem::readCaptureFrame(int &width, int &height)
{
    if (!m_segment)
        return nullptr;
    if (m_segment->read())
        m_captureFrame = m_segment->frameImage();
    if (m_captureFrame.isNull())
        return nullptr;
    width = m_captureFrame.width();
    height = m_captureFrame.height();
    return m_captureFrame.constScanLine(0);
}

bool ZPowerPointMediaItem::isFollowObject(IZorvaneFile *file) const
{
    QMutexLocker locker(&m_objectLock);
    return file && m_follow && static_cast<IZorvaneMedia *>(file) == m_follow;
}

const uchar *ZPowerPointMediaItem::followFrame(bool force, int &width, int &height)
{
    const int count = pageCount();
    if (count == 0)
        return nullptr;
    const int page = qBound(0, currentPageIndex() + followOffset(), count - 1);
    // The follow stream gets its plain picture, once per page unless forced.
    if (page == m_followShown && !force)
        return nullptr;
    m_followShown = page;
    const QImage &picture = m_followPages.frame(page, -1, isInverted(), nullptr);
    if (picture.isNull())
        return nullptr;
    width = picture.width();
    height = picture.height();
    return picture.constScanLine(0);
}

const uchar *ZPowerPointMediaItem::pictureFrame(IZorvaneFile *file, bool force, int &width, int &height)
{
    // The engine's request always wants pixels: it forces nothing.
    Q_UNUSED(force)
    if (isFollowObject(file))
        return followFrame(false, width, height);
    const QImage &picture = folderImage(m_pages);
    if (picture.isNull())
        return nullptr;
    width = picture.width();
    height = picture.height();
    return picture.constScanLine(0);
}

const QImage &ZPowerPointMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(file)
    Q_UNUSED(wantsPixels)
    static const QImage none;
    QMutexLocker locker(&m_frameLock);
    if (!m_frames)
        return none;
    if (m_segment) {
        int width = 0;
        int height = 0;
        readCaptureFrame(width, height);
        return m_captureFrame;
    }
    return folderImage(m_pages);
}

const uchar *ZPowerPointMediaItem::frameBits(IZorvaneFile *file, bool wantsPixels, int &width, int &height)
{
    QMutexLocker locker(&m_frameLock);
    if (!m_frames)
        return nullptr;
    return m_frames(file, wantsPixels, width, height);
}

int ZPowerPointMediaItem::pageCount() const
{
    if (m_activeMode == zpowerpointmediaitem::ImageMode)
        return m_pages.count();
    return m_slideCount > 0 ? m_slideCount : ZOfficeMedia::pageCount();
}

void ZPowerPointMediaItem::setPage(int page)
{
    switch (m_activeMode) {
    case 0:
        m_pendingPage = page;
        return;
    case zpowerpointmediaitem::ImageMode:
        ZOfficeMedia::setPage(page);
        return;
    default:
        if (m_dispatcher)
            m_dispatcher->setPage(page + 1);
        return;
    }
}

void ZPowerPointMediaItem::previousPage()
{
    if (m_activeMode == zpowerpointmediaitem::ImageMode)
        ZOfficeMedia::previousPage();
    else if (m_activeMode == zpowerpointmediaitem::CaptureMode && m_dispatcher)
        m_dispatcher->previous();
}

void ZPowerPointMediaItem::nextPage()
{
    if (m_activeMode == zpowerpointmediaitem::ImageMode)
        ZOfficeMedia::nextPage();
    else if (m_activeMode == zpowerpointmediaitem::CaptureMode && m_dispatcher)
        m_dispatcher->next();
}

void ZPowerPointMediaItem::playPause()
{
    if (m_activeMode != zpowerpointmediaitem::ImageMode && m_showDispatcher)
        m_dispatcher->playPause();
}

void ZPowerPointMediaItem::setPlaying(bool playing)
{
    if (playing != isPlaying())
        playPause();
}

void ZPowerPointMediaItem::onWatchedNotify(IZorvaneMedia *core, int *state)
{
    if (state && *state == 2 && m_activeMode != zpowerpointmediaitem::ImageMode && m_showDispatcher)
        m_dispatcher->setPlay(true);
    ZOfficeMedia::onWatchedNotify(core, state);
}

void ZPowerPointMediaItem::onHoldersChanged(bool hasHolders)
{
    // The frames thread may call this; the show's commands go from the item's thread.
    invokeOnThread(this, [this, hasHolders] {
        if (m_activeMode == zpowerpointmediaitem::ImageMode || !m_showDispatcher)
            return;
        m_dispatcher->setPlay(hasHolders);
    });
}

void ZPowerPointMediaItem::applyPptSettings(int mode, const QSize &size)
{
    using namespace zpowerpointmediaitem;
    if (mode != m_preferredMode || size != m_renderSize) {
        setPreferredMode(mode);
        m_renderSize = size;
        if (m_preferredMode == ImageMode || m_preferredMode != m_activeMode) {
            post<ReloadEvent>(this);
            return;
        }
        int width = size.width();
        int height = size.height();
        if (m_captureWidth > 0 && m_captureHeight > 0) {
            if (qint64(size.height()) * m_captureWidth < qint64(size.width()) * m_captureHeight)
                width = qRound(double(size.height()) * m_captureWidth / m_captureHeight);
            else if (qint64(size.width()) * m_captureHeight < qint64(size.height()) * m_captureWidth)
                height = qRound(double(size.width()) * m_captureHeight / m_captureWidth);
        }
        info().width = width;
        info().height = height;
        if (m_dispatcher)
            m_dispatcher->changeSize(QSize(width, height));
        applySizeToHolders(false);
        return;
    }
    if (m_preferredMode != m_activeMode)
        post<ReloadEvent>(this);
}

void ZPowerPointMediaItem::writePack(ZDataPack &pack)
{
    ZOfficeMedia::writePack(pack);
    pack.setValue(QStringLiteral("rwidth"), m_renderSize.width());
    pack.setValue(QStringLiteral("rheight"), m_renderSize.height());
}

void ZPowerPointMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZDataPack own;
    writePack(own);
    if (own == pack)
        return;
    st_OfficeMediaStru record;
    record.unpack(pack);
    const QSize size(pack.value(QStringLiteral("rwidth"), m_renderSize.width()).toInt(),
                     pack.value(QStringLiteral("rheight"), m_renderSize.height()).toInt());
    int mode = m_preferredMode;
    const QByteArray extra = QByteArray::fromBase64(pack.value(QStringLiteral("excelStream")).toString().toLocal8Bit());
    if (extra.size() >= 4) {
        QDataStream stream(extra);
        qint32 read = 0;
        stream >> read;
        if (read == zpowerpointmediaitem::CaptureMode || read == zpowerpointmediaitem::ImageMode)
            mode = read;
    }
    auto command = ZCMD::ZCommandPtr(new CmdImpl::Media::PptSetting(this, record.autoPlay, record.timeInterval, mode, size));
    command->setFlags(0);
    ZCMD::executeCommand(command);
    if (record.name != name())
        rename(record.name, true);
}

IZorvaneMedia *ZPowerPointMediaItem::createCoreFor(ZCoreMediaUser *holder, int previewMode)
{
    if (!holder)
        return nullptr;
    auto *file = dynamic_cast<ZProgramOfficeFileItem *>(holder);
    IZorvaneMedia *core = nullptr;
    if (file && file->follow()) {
        {
            QMutexLocker locker(&m_objectLock);
            m_creatingForFollower = true;
            core = m_follow;
        }
        if (!core) {
            core = createCoreMedia(previewMode);
            QMutexLocker locker(&m_objectLock);
            m_follow = core;
            m_followShown = -1;
        }
    } else {
        const int kind = m_memoryImage ? 0 : 1;
        {
            QMutexLocker locker(&m_objectLock);
            m_creatingForFollower = false;
            core = m_objects.value(kind);
        }
        if (!core) {
            core = createCoreMedia(previewMode);
            {
                QMutexLocker locker(&m_objectLock);
                if (core)
                    m_objects.insert(kind, core);
            }
            if (core && file) {
                setFollowOffset(forward());
                setCurrentPageIndex(currentPageIndex());
            }
        }
    }
    if (core) {
        const bool known = !usersOfCore(core).isEmpty();
        recordHolder(core, holder);
        if (!known)
            if (ZMediaManager *manager = ZMediaManager::instance())
                manager->registerCore(core, this);
    }
    runCreatedHook(core);
    return core;
}

void ZPowerPointMediaItem::releaseCoreFor(ZCoreMediaUser *holder, IZorvaneMedia *core)
{
    ZOfficeMedia::releaseCoreFor(holder, core);
    bool followOnly = false;
    {
        QMutexLocker locker(&m_objectLock);
        followOnly = m_follow && m_objects.isEmpty();
    }
    if (followOnly)
        showPage(qMax(0, m_followShown - 1));
}

void ZPowerPointMediaItem::onCoreReleased(IZorvaneMedia *core)
{
    {
        QMutexLocker locker(&m_objectLock);
        for (auto it = m_objects.begin(); it != m_objects.end();) {
            if (it.value() == core)
                it = m_objects.erase(it);
            else
                ++it;
        }
        if (core == m_follow)
            m_follow = nullptr;
    }
    deleteCoreMedia(core);
    updateHasHolders();
    if (st_OfficeMediaStru *record = officeRecord())
        record->playing = true;
}

IZorvaneMedia *ZPowerPointMediaItem::followObject() const
{
    QMutexLocker locker(&m_objectLock);
    return m_follow;
}

IZorvaneMedia *ZPowerPointMediaItem::mainObject(int kind) const
{
    QMutexLocker locker(&m_objectLock);
    return m_objects.value(kind);
}

long ZPowerPointMediaItem::openCore(IZorvaneMedia *core)
{
    bool mapped = false;
    {
        QMutexLocker locker(&m_objectLock);
        mapped = !m_creatingForFollower && !m_memoryImage;
        // A follow object opened afresh gets its picture anew.
        if (m_creatingForFollower)
            m_followShown = -1;
    }
    if (!mapped)
        return ZOfficeMedia::openCore(core);
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    if (!file)
        return 1;
    const std::u16string name = info().resourceid.toStdU16String();
    const std::u16string event = m_mapKey.toStdU16String();
    const std::u16string mapping = m_frameKey.toStdU16String();
    const HRESULT chosen = file->OpenMapImage(name.c_str(), event.c_str(), mapping.c_str(), (HWND)(quintptr)m_windowHandle);
    if (chosen < 0)
        return chosen;
    return openChosenSource(file);
}

void ZPowerPointMediaItem::rebindUsers(bool memoryImage)
{
    QList<QPointer<ZProgramOfficeFileItem>> files;
    for (ZCoreMediaUser *user : allCoreUsers()) {
        auto *file = dynamic_cast<ZProgramOfficeFileItem *>(user);
        // Following holders keep their memory-image object unless that is the kind now.
        if (file && (!file->follow() || memoryImage) && !files.contains(file))
            files << file;
    }
    rebindNext(files);
}

void ZPowerPointMediaItem::rebindNext(QList<QPointer<ZProgramOfficeFileItem>> files)
{
    while (!files.isEmpty() && !files.first())
        files.removeFirst();
    if (files.isEmpty())
        return;
    ZProgramOfficeFileItem *file = files.takeFirst();
    IZorvaneMedia *previous = file->coreObj();
    IZorvaneMedia *fresh = file->createCore(this, file->previewMode());
    if (!fresh || fresh == previous) {
        if (fresh == previous && previous)
            file->releaseCore(this, previous);
        rebindNext(files);
        return;
    }
    if (ZRenderRectBase *rect = file->renderRect()) {
        rect->setSource(fresh);
        rect->update(true);
    }
    // The engine takes the new object before the old one goes; the holder may go meanwhile.
    QPointer<ZProgramOfficeFileItem> guard(file);
    QTimer::singleShot(30, this, [this, guard, previous, fresh, files] {
        if (guard) {
            if (guard->playState() == 8)
                fresh->Pause(0);
            else
                fresh->Play(0);
            guard->releaseCore(this, previous);
        }
        rebindNext(files);
    });
}
