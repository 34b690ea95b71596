#include "model/media/zmediaitembase.h"

#include <QImage>
#include <QMap>
#include <QTimer>
#include <cstring>

#include "model/media/imediaoutputs.h"
#include "model/media/ipreplanmedia.h"
#include "model/media/iplaylistmedia.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanerenderitem.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatreerevision.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zpointrect.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/media/zthumbnailgetter.h"
#include "model/media/zmediakindinfo.h"

namespace zmediaitembase {
constexpr int MaxNameLength = 128;
constexpr int StateOpened = 2;
constexpr int StateOpenFailed = 3;
constexpr int StateStopped = 13;

std::shared_ptr<st_MediaInfoStru> makeRecord(int mediaType)
{
    ZGlobalInitializer *initializer = ZGlobalInitializer::instance();
    if (initializer) {
        const auto &creators = initializer->mediaInfoCreators();
        const auto it = creators.constFind(mediaType);
        if (it != creators.cend() && it.value()) {
            const QSharedPointer<st_MediaInfoStru> record = it.value()();
            if (record)
                return std::shared_ptr<st_MediaInfoStru>(record.data(), [record](st_MediaInfoStru *) {});
        }
    }
    return std::make_shared<st_MediaInfoStru>();
}
} // namespace zmediaitembase

ZMediaItemBase::ZMediaItemBase(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZMediaNode(ItemNode, parent), m_info(zmediaitembase::makeRecord(mediaType))
{
    m_info->resourceid = guid;
    m_info->name = name;
    m_info->type = mediaType;
    m_playProperty.length = m_info->duration;
    ZMediaItemBase::setGuid(guid);
}

ZMediaItemBase::ZMediaItemBase(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZMediaNode(ItemNode, parent), m_info(info ? std::move(info) : std::make_shared<st_MediaInfoStru>())
{
    if (m_info->resourceid.isEmpty())
        m_info->resourceid = ZSafeObjectRegistry::createGuid();
    m_playProperty.length = m_info->duration;
    ZMediaItemBase::setGuid(m_info->resourceid);
}

ZMediaItemBase::~ZMediaItemBase()
{
    // No parent keeps naming a deleted item.
    if (ZMediaNode *parent = parentNode())
        parent->removeChild(this, false);
    unregister();
    if (m_splitParent)
        unwatch(m_splitParent);
}

QString ZMediaItemBase::typeName(int mediaType)
{
    if (mediaType == MT_None)
        return tr("无效文件");
    return ZMediaKinds::itemName(mediaType);
}

QPixmap ZMediaItemBase::displayThumbnail() const
{
    static const QPixmap lost(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_tools_lossfile.png"));
    static const QPixmap fallback = QPixmap(QStringLiteral(":/groupnavi/Resources/GroupNavi/icon_morenshiping.png"))
                                        .scaled(48, 28, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    static const QPixmap failed(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_fail_num.png"));
    static const QPixmap empty = [] {
        QPixmap blank(48, 28);
        blank.fill(Qt::transparent);
        return blank;
    }();
    if (sourceState() == 6)
        return lost;
    switch (initState()) {
    case 3:
        return thumbnail().isNull() ? fallback : thumbnail();
    case 4:
        return failed;
    case 0:
    case 2:
        return empty;
    default:
        return QPixmap();
    }
}

QList<ZProgramFileItemBase *> ZMediaItemBase::programFileHolders() const
{
    QList<ZProgramFileItemBase *> files;
    for (IZorvaneMedia *core : cores()) {
        for (ZCoreMediaUser *holder : usersOfCore(core)) {
            ZProgramFileItemBase *file = holder->programFile();
            if (file && !files.contains(file))
                files << file;
        }
    }
    return files;
}

void ZMediaItemBase::applySizeToHolders(bool refit)
{
    for (IZorvaneMedia *core : cores()) {
        for (ZCoreMediaUser *holder : usersOfCore(core))
            holder->followMediaSize(m_info->width, m_info->height, refit);
    }
}

void ZMediaItemBase::writePack(ZDataPack &pack)
{
    pack.setName(QStringLiteral("file"));
    auto *single = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(this);
    m_info->bAlwaysOpen = single && single->isKeepCoreOpen();
    m_info->pack(pack);
    QString value;
    for (ZCoreMediaUser *watcher : watchers()) {
        auto *child = dynamic_cast<ZMediaItemBase *>(watcher);
        if (!child || child->splitParent() != this)
            continue;
        const PointRect region = child->region();
        const double x = region.pt[0].x;
        const double y = region.pt[0].y;
        value += QString::number(x, 'g', 6) + QLatin1Char(',') + QString::number(y, 'g', 6) + QLatin1Char(',')
                 + QString::number(region.pt[3].x - x, 'g', 6) + QLatin1Char(',')
                 + QString::number(region.pt[3].y - y, 'g', 6) + QLatin1Char(',') + child->guid() + QLatin1Char(',')
                 + child->name() + QLatin1Char(';');
    }
    if (!value.isEmpty()) {
        ZDataPack split;
        split.setName(QStringLiteral("split"));
        split.setValue(QStringLiteral("value"), value);
        pack.appendChild(split);
    }
}

void ZMediaItemBase::inOutRange(int &in, int &out) const
{
    in = -1;
    out = -1;
}

void ZMediaItemBase::rename(const QString &name, bool notify)
{
    m_info->name = name.left(zmediaitembase::MaxNameLength);
    zmediatree::noteChange();
    // Walked as a const list: a fresh item's empty one is not copied out for the loop
    const QList<ZCoreMediaUser *> holders = allCoreUsers();
    for (ZCoreMediaUser *holder : holders)
        holder->followMediaName(m_info->name);
    // The saved programs of the pre-plans name it anew too
    updateWatchingPrePlans(true);
    if (!notify)
        return;
    zmsg::post<ZMsg::ItemRenamed>(this, this, false);
    emit nameChanged();
}

void ZMediaItemBase::updateWatchingPrePlans(bool name)
{
    for (ZCoreMediaUser *watcher : watchers()) {
        auto *preplan = dynamic_cast<IPrePlanMedia *>(watcher);
        if (!preplan || preplan->asMediaItem() == this)
            continue;
        if (name)
            preplan->updateNameOf(this);
        else
            preplan->updatePlayTimeOf(this);
    }
}

void ZMediaItemBase::setThumbnail(const QPixmap &thumbnail, bool notify)
{
    m_thumbnail = thumbnail;
    if (notify)
        emit thumbnailChangedSignal();
}

void ZMediaItemBase::loadThumbnail()
{
    if (ZThumbnailGetter *getter = ZThumbnailGetter::instance())
        getter->loadThumbnail(this, &m_thumbnail);
}

void ZMediaItemBase::readOpenedSize(IZorvaneMedia *core)
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t aspectBits = 0;
    if (core->GetVideoInfo(&width, &height, &aspectBits) < 0)
        return;
    float aspect = 0.0f;
    std::memcpy(&aspect, &aspectBits, sizeof aspect);
    m_info->aspect = aspect < 0.001f ? 1.0f : aspect;
    if (width == m_info->width && height == m_info->height)
        return;
    m_info->width = width;
    m_info->height = height;
    if (m_info->type == MT_NetworkStream)
        applySizeToHolders(m_refitOnNextSize);
    m_refitOnNextSize = false;
}

void ZMediaItemBase::onWatchedNotify(IZorvaneMedia *core, int *state)
{
    const int reported = state ? *state : -1;
    if (reported == zmediaitembase::StateOpened && !ZMediaKinds::has(mediaType(), ZMediaKindInfo::NoVideoInfo) && core) {
        if (!m_splitParent)
            readOpenedSize(core);
        int32_t channels = 0;
        int32_t rate = 0;
        int32_t bits = 0;
        if (core->GetAudioInfo(&channels, &rate, &bits) == 0)
            m_info->iSoundChannelNum = channels;
        setInitState(3);
    } else if (reported == zmediaitembase::StateOpenFailed) {
        if (ZMediaManager *manager = ZMediaManager::instance()) {
            for (ZMediaItemBase *item : manager->itemsOfTypes(MT_Playlist)) {
                auto *playlist = dynamic_cast<IPlayListMedia *>(item);
                if (playlist && playlist->entryGuids().contains(guid()))
                    item->setInitState(4);
            }
        }
        setInitState(4);
    } else if (reported == zmediaitembase::StateStopped && m_info->type == MT_CaptureCard
               && dynamic_cast<ZCoreSingleCoreMediaItemBase *>(this)) {
        if (ZMediaManager *manager = ZMediaManager::instance())
            manager->requestAlwaysOpen(guid(), false);
    }
    for (ZCoreMediaUser *watcher : watchers()) {
        auto *child = dynamic_cast<ZMediaItemBase *>(watcher);
        if (child && child->splitParent() == this) {
            int forwarded = reported;
            child->onCreatorNotify(core, &forwarded);
        }
    }
}

void ZMediaItemBase::onCreatorNotify(IZorvaneMedia *core, int *state)
{
    onWatchedNotify(core, state);
}

void ZMediaItemBase::onCreatorInitState(ZCoreMediaCreator *creator, int state)
{
    Q_UNUSED(creator)
    setInitState(state);
}

void ZMediaItemBase::onCreatorSourceState(ZCoreMediaCreator *creator, int *state)
{
    Q_UNUSED(creator)
    if (state)
        setSourceState(*state);
}

void ZMediaItemBase::setGuid(const QString &guid)
{
    ZSafeObject::setGuid(guid);
    m_info->resourceid = guid;
}

bool ZMediaItemBase::addRenderRect(ZRenderRectBase *rect)
{
    const bool added = ZRenderRectOwner::addRenderRect(rect);
    IZorvaneRenderItem *item = mediaOutputs()->renderItem(getRenderRectAt(0));
    if (item)
        item->SetVideoProperty(&m_videoProperty);
    return added;
}

void ZMediaItemBase::setRegion(const PointRect &region)
{
    m_info->region = region;
    float width = 0.0f;
    float height = 0.0f;
    pointRectSize(region, &width, &height);
    m_info->width = int(width);
    m_info->height = int(height);
}

void ZMediaItemBase::setVisible(bool visible)
{
    m_itemVisible = visible;
    emit visibleChanged(visible);
}

void ZMediaItemBase::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit enableChanged(enabled);
}

void ZMediaItemBase::setSplitParent(ZMediaItemBase *parent)
{
    if (!parent)
        return;
    m_splitParent = parent;
    m_info->linkedGuid = parent->guid();
    watch(parent);
    parent->m_refitOnNextSize = true;
    emit splitParentChanged();
}

void ZMediaItemBase::setRealThumbnailSize(int width, int height)
{
    auto *file = dynamic_cast<IZorvaneFile *>(firstCore());
    if (!file)
        return;
    file->SetRealThumbnailSize(width, height);
    m_liveWidth = width;
    m_liveHeight = height;
    m_liveBuffer = QByteArray(qMax(0, width) * qMax(0, height) * 4, '\0');
}

void ZMediaItemBase::enableRealThumbnail(bool on, int intervalMs)
{
    auto *file = dynamic_cast<IZorvaneFile *>(firstCore());
    if (!file)
        return;
    if (on && !m_liveTimer) {
        m_liveTimer = new QTimer(this);
        connect(m_liveTimer, &QTimer::timeout, this, &ZMediaItemBase::refreshRealThumbnail);
        // Width x height, the live picture's own shape.
        QImage black(qMax(1, m_liveWidth), qMax(1, m_liveHeight), QImage::Format_RGBA8888);
        black.fill(Qt::black);
        m_thumbnail = QPixmap::fromImage(black);
    }
    file->EnableRealThumbnail(on);
    if (!m_liveTimer)
        return;
    if (on)
        m_liveTimer->start(intervalMs);
    else
        m_liveTimer->stop();
}

void ZMediaItemBase::refreshRealThumbnail()
{
    auto *file = dynamic_cast<IZorvaneFile *>(firstCore());
    if (!file || m_liveBuffer.isEmpty())
        return;
    m_liveBuffer.fill('\0');
    if (file->GetThumbnailFrame(m_liveBuffer.data(), 0) != 0)
        return;
    const QImage image(reinterpret_cast<const uchar *>(m_liveBuffer.constData()), m_liveWidth, m_liveHeight,
                       QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        m_thumbnail = QPixmap::fromImage(image.copy());
    if (m_splitChild)
        emit thumbnailChangedSignal();
    for (ZCoreMediaUser *watcher : watchers()) {
        auto *child = dynamic_cast<ZMediaItemBase *>(watcher);
        if (child && child->isSplitChild() && child->isItemVisible())
            emit child->thumbnailChangedSignal();
    }
}
