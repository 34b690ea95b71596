#include "surfaces/dialogs/panels/zplayprogressitem.h"

#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "actions/commands/cmdplaylistspecifyplaypause.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneplaylist.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessages.h"
#include "actions/user/zusercallerimpl.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

using ZUILIB::ZProgressWidget;

namespace {
constexpr int PlaylistType = MT_Playlist;
constexpr int FastPoll = 50;
constexpr int SlowPoll = 500;
const QList<int> Messages = {ZMsg::ProgramFileChanged, ZMsg::PlaylistEntry, ZMsg::PlaylistEnded,
                             ZMsg::PlaylistLengthChanged, ZMsg::PlaylistPaused, ZMsg::FileReplaceBegin,
                             ZMsg::ItemRenamed, ZMsg::PreplanSwitchBegin};

bool failedMedia(const ZMediaItemBase *media)
{
    return media && (media->sourceState() == 6 || media->initState() == 4);
}
} // namespace

ZPlayProgressItem::ZPlayProgressItem(ZProgramFileItemBase *file, QWidget *parent) : QWidget(parent), m_file(file)
{
    setObjectName(QStringLiteral("ZPlayProgressItem"));
    resize(375, 25);
    setStyleSheet(QStringLiteral("QWidget#ZPlayProgressItem{background:#1d1d1d;}\nQPushButton#btn_Arrow{ "
                                 "background:#1d1d1d; }\nQLabel{background:#1d1d1d;color:#969AA6;}"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setMouseTracking(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout_item"));
    m_layout->setSpacing(1);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(FastPoll);
    connect(m_pollTimer, &QTimer::timeout, this, &ZPlayProgressItem::onTimeOut);
    m_pollTimer->start();
    if (!this->file())
        return;
    const st_PlayProgressInfo info = infoOfFile(file);
    ZProgressWidget *first = addWidget(info, countModeSetting());
    m_media = file->mediaItem();
    if (m_media) {
        connect(m_media.data(), &ZMediaItemBase::sourceStateChangedSignal, this, &ZPlayProgressItem::mediaStateChanged);
        connect(m_media.data(), &ZMediaItemBase::initStateChangedSignal, this, &ZPlayProgressItem::mediaStateChanged);
    }
    connect(first, &ZProgressWidget::unfoldBtnClicked, this, &ZPlayProgressItem::onUnfoldBtnClicked);
    if (ZPlayListMediaItem *playlist = playlistMedia()) {
        m_parentWidget = first;
        const QList<ZPlayListMediaItem::PlayItem> entries = playlist->playItems();
        for (int i = 0; i < entries.size(); ++i) {
            st_PlayProgressInfo entry;
            if (!infoOfEntry(playlist, i, file->isLocked(), &entry))
                continue;
            ZProgressWidget *widget = addWidget(entry, 0);
            ZMediaItemBase *member = ZMediaManager::instance()->findItem(entries.at(i).resourceid);
            if (member && member->initState() == 4)
                widget->setPlayButtonEnabled(false);
            m_widgets.append(widget);
        }
        first->setUnfolded(!entries.isEmpty());
    } else {
        m_widgets.append(first);
    }
    connect(file, &ZProgramFileItemBase::playStateChanged, this, &ZPlayProgressItem::onPlayStateChanged);
    if (ZMediaItemBase *media = ZMediaManager::instance()->findItem(file->fileInfo()->resourceid))
        connect(media, &ZMediaItemBase::thumbnailChangedSignal, this, &ZPlayProgressItem::onItemThumbChanged,
                Qt::QueuedConnection);
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : Messages)
        engine->subscribe(this, id);
    mediaStateChanged();
}

ZPlayProgressItem::~ZPlayProgressItem()
{
    m_pollTimer->stop();
    ZMsgEngine::instance()->removeReceiver(this);
    if (m_media)
        disconnect(m_media.data(), nullptr, this, nullptr);
    m_file = nullptr;
}

int ZPlayProgressItem::countModeSetting()
{
    const int mode = ZConfiger::instance()->getConfigValue<int>(QStringLiteral("ProgressCountModel"));
    return mode >= 0 && mode <= 2 ? mode : 0;
}

ZProgressWidget *ZPlayProgressItem::addWidget(const st_PlayProgressInfo &info, int countMode)
{
    auto *widget = new ZProgressWidget(info, this, countMode);
    connect(widget, &ZProgressWidget::setCurPlayTime, this, &ZPlayProgressItem::onSetCurPlayTime);
    connect(widget, &ZProgressWidget::playCtrlBtnClicked, this, &ZPlayProgressItem::onPlayCtrlBtnClicked);
    m_layout->addWidget(widget);
    return widget;
}

ZProgramFileItemBase *ZPlayProgressItem::file() const
{
    return m_file && ZSafeObjectRegistry::instance()->isAlive(m_file) ? m_file : nullptr;
}

ZPlayListMediaItem *ZPlayProgressItem::playlistMedia() const
{
    ZProgramFileItemBase *live = file();
    return live ? qobject_cast<ZPlayListMediaItem *>(live->mediaItem()) : nullptr;
}

IZorvanePlaylist *ZPlayProgressItem::enginePlaylist() const
{
    ZProgramFileItemBase *live = file();
    return live ? dynamic_cast<IZorvanePlaylist *>(live->coreObj()) : nullptr;
}

int ZPlayProgressItem::pollInterval() const
{
    return m_pollTimer->interval();
}

st_PlayProgressInfo ZPlayProgressItem::infoOfFile(ZProgramFileItemBase *file)
{
    st_PlayProgressInfo info;
    const st_ProgramFileInfoStru *record = file->fileInfo();
    const int type = file->mediaType();
    info.kind = type == PlaylistType ? 1 : 0;
    info.name = record->name;
    info.detail = record->resourceid;
    info.extra = quint64(qMax<qint64>(record->starttime, 0));
    info.totalTime = quint64(qMax<qint64>(file->playLength(), 0));
    info.position = 0;
    info.duration = quint64(qMax<qint64>(record->playtime, 0));
    info.loop = record->loop;
    info.repeatCount = record->playMode == 2 ? record->playCount : 0;
    if (ZMediaItemBase *media = file->mediaItem()) {
        info.icon = const_cast<QPixmap *>(&media->thumbnail());
        info.thumbnail = media->icon();
    }
    const bool wide = ZMediaKinds::has(type, ZMediaKindInfo::ProgressWide);
    info.iconWidth = wide ? 48 : 28;
    info.iconHeight = 28;
    info.seekable = ZMediaKinds::has(type, ZMediaKindInfo::ProgressSeekable) || record->playMode == 1 ||
                    record->playMode == 2;
    info.disabled = record->locked;
    return info;
}

bool ZPlayProgressItem::infoOfEntry(ZPlayListMediaItem *playlist, int i, bool locked, st_PlayProgressInfo *info)
{
    const QList<ZPlayListMediaItem::PlayItem> entries = playlist->playItems();
    if (i < 0 || i >= entries.size())
        return false;
    ZMediaItemBase *member = ZMediaManager::instance()->findItem(entries.at(i).resourceid);
    if (!member)
        return false;
    const ZPlayListMediaItem::PlayItem &entry = entries.at(i);
    *info = st_PlayProgressInfo();
    info->kind = 2;
    info->entryIndex = i;
    info->name = member->name();
    info->detail = member->guid();
    info->totalTime = quint64(qMax<qint64>(member->duration(), 0));
    // The start is where the member's preview last stood; the member keeps no other play values
    info->extra = quint64(qMax<qint64>(member->lastPreviewPosition(), 0));
    info->duration = quint64(qMax<qint64>(entry.playTimeType != 0 ? entry.llPlayDuration
                                                                   : entry.times * member->duration(), 0));
    info->icon = const_cast<QPixmap *>(&member->thumbnail());
    info->thumbnail = playlist->icon();
    info->seekable = (member->mediaType() & MT_Video) != 0 && member->initState() != 4;
    info->disabled = locked;
    info->leftOffset = 15;
    return true;
}

void ZPlayProgressItem::setLocked(bool locked)
{
    if (m_parentWidget)
        m_parentWidget->setDisabled(locked);
    for (ZProgressWidget *widget : qAsConst(m_widgets))
        widget->setDisabled(locked);
}

void ZPlayProgressItem::setSelected(bool selected)
{
    if (ZProgressWidget *widget = m_parentWidget ? m_parentWidget : m_widgets.value(0, nullptr))
        widget->setFramed(selected);
}

void ZPlayProgressItem::makeActive(ZProgressWidget *widget)
{
    for (ZProgressWidget *other : qAsConst(m_widgets)) {
        if (other == widget)
            continue;
        other->setPlayState(false);
        other->setPosition(0);
    }
    m_active = widget;
}

void ZPlayProgressItem::onTimeOut()
{
    ZProgramFileItemBase *live = file();
    // Nobody sees a hidden row: the engine is not asked for its position
    if (!live || !isVisible())
        return;
    QList<ZProgressWidget *> widgets = m_widgets;
    if (m_parentWidget)
        widgets.prepend(m_parentWidget);
    IZorvanePlaylist *playlist = isPlaylist() ? enginePlaylist() : nullptr;
    for (ZProgressWidget *widget : widgets) {
        qint64 position = 0;
        if (isPlaylist()) {
            if (!playlist)
                continue;
            int64_t value = 0;
            const HRESULT result = widget->infoValue().kind == 1
                                       ? playlist->GetCurrentPosition(&value)
                                       : playlist->GetFilePosition(widget->infoValue().entryIndex, &value);
            if (result != 0)
                continue;
            position = value;
        } else {
            position = live->currentPosition();
        }
        if (live->playState() == 5 || widget->isSeeking())
            continue;
        widget->setPosition(quint64(qMax<qint64>(position, 0)));
    }
}

void ZPlayProgressItem::onPlayStateChanged(int state)
{
    ZProgramFileItemBase *live = file();
    if (!live)
        return;
    if (!isPlaylist()) {
        ZProgressWidget *widget = m_widgets.value(0, nullptr);
        if (!widget)
            return;
        st_PlayProgressInfo info = widget->infoValue();
        switch (state) {
        case 2:
            m_pollTimer->setInterval(SlowPoll);
            info.seekable = infoOfFile(live).seekable;
            widget->updateFromState(info);
            widget->setPlayButtonEnabled(info.seekable || info.kind == 2);
            break;
        case 3:
            m_pollTimer->setInterval(SlowPoll);
            info.seekable = false;
            info.color = Qt::red;
            widget->updateFromState(info);
            widget->setPlayButtonEnabled(false);
            break;
        case 5:
        case 6:
            widget->setSeeking(state == 5);
            break;
        case 8:
            m_pollTimer->setInterval(SlowPoll);
            onTimeOut();
            widget->setPlayState(false);
            break;
        case 9:
            m_pollTimer->setInterval(FastPoll);
            widget->setPlayState(true);
            widget->updateFromState(info);
            break;
        case 11:
            if (!dynamic_cast<IZorvaneFile *>(live->coreObj()))
                break;
            if (live->playMode() == 2 || !info.loop) {
                m_pollTimer->setInterval(SlowPoll);
                widget->setPlayState(false);
            } else {
                m_pollTimer->setInterval(FastPoll);
                widget->setPlayState(true);
            }
            break;
        case 13:
            m_pollTimer->setInterval(SlowPoll);
            widget->setPlayState(false);
            widget->setPosition(0);
            break;
        default:
            break;
        }
        return;
    }
    const int mode = countModeSetting();
    for (ZProgressWidget *widget : qAsConst(m_widgets)) {
        widget->setCountMode(mode);
        switch (state) {
        case 3: {
            m_pollTimer->setInterval(SlowPoll);
            st_PlayProgressInfo info = m_parentWidget->infoValue();
            info.seekable = false;
            info.color = Qt::red;
            m_parentWidget->updateFromState(info);
            m_parentWidget->setPlayButtonEnabled(false);
            break;
        }
        case 5:
        case 6:
            widget->setSeeking(state == 5);
            m_parentWidget->setSeeking(state == 5);
            break;
        case 8:
            m_pollTimer->setInterval(SlowPoll);
            widget->setPlayState(false);
            break;
        case 9: {
            m_pollTimer->setInterval(FastPoll);
            int32_t key = -1;
            if (IZorvanePlaylist *playlist = enginePlaylist())
                playlist->GetCurrentFileKey(&key);
            const int index = key < 0 ? 0 : key;
            if (index < m_widgets.size()) {
                m_widgets.at(index)->setPlayState(true);
                makeActive(m_widgets.at(index));
            }
            return;
        }
        case 11:
            m_pollTimer->setInterval(SlowPoll);
            widget->setPlayState(false);
            m_active = m_widgets.value(0, nullptr);
            break;
        case 13:
            m_pollTimer->setInterval(SlowPoll);
            m_parentWidget->setPosition(0);
            widget->setPlayState(false);
            widget->setPosition(0);
            m_active = m_widgets.value(0, nullptr);
            break;
        default:
            break;
        }
    }
}

void ZPlayProgressItem::onSetCurPlayTime(int time)
{
    auto *widget = qobject_cast<ZProgressWidget *>(sender());
    if (!widget)
        widget = m_active ? m_active : m_widgets.value(0, nullptr);
    if (!widget)
        return;
    qint64 position = time;
    if (ZPlayListMediaItem *playlist = playlistMedia()) {
        if (widget->infoValue().kind == 1) {
            const int index = playlist->entryAtTime(position);
            for (ZProgressWidget *entry : qAsConst(m_widgets)) {
                if (index >= 0 && entry->infoValue().entryIndex == index)
                    widget = entry;
            }
        } else if (widget->infoValue().kind == 2) {
            position = playlist->entryStartTime(widget->infoValue().entryIndex, position);
        }
        if (m_active && widget != m_active && widget != m_parentWidget)
            widget->setPlayState(m_active->isPlaying());
        if (widget != m_parentWidget)
            makeActive(widget);
    }
    m_active = widget;
    emit seekedSignal(position);
}

void ZPlayProgressItem::onPlayCtrlBtnClicked(bool play)
{
    auto *widget = qobject_cast<ZProgressWidget *>(sender());
    ZProgramFileItemBase *live = file();
    if (!widget || !live)
        return;
    if (isPlaylist()) {
        if (!enginePlaylist())
            return;
        if (widget != m_active) {
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::PlayListSpecifyPlayPause(
                live->guid(), play, widget->infoValue().entryIndex, qint64(ZShowEngine::correctClock(2)))));
            return;
        }
    }
    if (play)
        ZUserCallerImpl::instance()->playProgramFile(live->guid());
    else
        ZUserCallerImpl::instance()->pauseProgramFile(live->guid());
}

void ZPlayProgressItem::onUnfoldBtnClicked(bool unfold)
{
    QWidget *origin = qobject_cast<QWidget *>(sender());
    for (ZProgressWidget *widget : qAsConst(m_widgets)) {
        if (widget != origin)
            widget->setVisible(unfold);
    }
    if (ZProgramFileItemBase *live = file())
        ZProgramManager::instance()->setCurSelectFile(live);
}

void ZPlayProgressItem::clear()
{
    m_pollTimer->stop();
    m_widgets.clear();
    m_active = nullptr;
    m_file = nullptr;
}

void ZPlayProgressItem::mediaStateChanged()
{
    ZProgramFileItemBase *live = file();
    ZMediaItemBase *media = live ? live->mediaItem() : nullptr;
    if (!media)
        return;
    const auto colourOf = [](const ZMediaItemBase *item) { return failedMedia(item) ? QColor(Qt::red) : QColor(Qt::white); };
    ZMediaManager *manager = ZMediaManager::instance();
    if (m_parentWidget) {
        QColor parent = Qt::white;
        for (ZProgressWidget *widget : qAsConst(m_widgets)) {
            ZMediaItemBase *member = manager->findItem(widget->infoValue().detail);
            if (!member)
                continue;
            widget->setNameColor(colourOf(member));
            if (failedMedia(member))
                parent = Qt::red;
        }
        m_parentWidget->setNameColor(parent);
        return;
    }
    for (ZProgressWidget *widget : qAsConst(m_widgets)) {
        if (widget->infoValue().detail == live->fileInfo()->resourceid)
            widget->setNameColor(colourOf(media));
    }
}

void ZPlayProgressItem::onItemThumbChanged()
{
    auto *media = qobject_cast<ZMediaItemBase *>(sender());
    ZProgressWidget *first = m_parentWidget ? m_parentWidget : m_widgets.value(0, nullptr);
    if (!media || !first)
        return;
    st_PlayProgressInfo info = first->infoValue();
    info.icon = const_cast<QPixmap *>(&media->thumbnail());
    info.thumbnail = media->icon();
    first->updateFromState(info);
}

void ZPlayProgressItem::refreshFromModel()
{
    ZProgramFileItemBase *live = file();
    ZProgressWidget *widget = m_parentWidget ? m_parentWidget : m_widgets.value(0, nullptr);
    if (!live || !widget)
        return;
    const qint64 position = widget->infoValue().position;
    st_PlayProgressInfo info = infoOfFile(live);
    if (live->playMode() == 2)
        info.position = position;
    widget->updateFromState(info);
    if (ZPlayListMediaItem *playlist = playlistMedia()) {
        for (ZProgressWidget *entry : qAsConst(m_widgets)) {
            st_PlayProgressInfo entryInfo;
            if (infoOfEntry(playlist, entry->infoValue().entryIndex, live->isLocked(), &entryInfo))
                entry->updateFromState(entryInfo);
        }
    }
}

void ZPlayProgressItem::customEvent(QEvent *event)
{
    ZProgramFileItemBase *live = file();
    switch (int(event->type())) {
    case ZMsg::ProgramFileChanged: {
        const auto changed = zmsg::read<ZMsg::ProgramFileChanged>(event);
        if (!live || !changed)
            return;
        const QString senderGuid = zmsg::senderGuidOf<ZMsg::ProgramFileChanged>(event);
        const bool fromFile = !senderGuid.isEmpty() ? senderGuid == live->guid()
                                                    : zmsg::senderOf<ZMsg::ProgramFileChanged>(event) == live;
        if (!fromFile)
            return;
        const qint64 flags = *changed;
        if (flags == 2 || flags == 2048 || flags == qint64(0x8000000000000LL))
            refreshFromModel();
        else if (flags == 1024)
            setLocked(live->isLocked());
        return;
    }
    case ZMsg::PlaylistLengthChanged:
        if (live && zmsg::read<ZMsg::PlaylistLengthChanged>(event) == live)
            refreshFromModel();
        return;
    case ZMsg::PlaylistEntry: {
        const auto entry = zmsg::read<ZMsg::PlaylistEntry>(event);
        if (!live) {
            m_file = nullptr;
            return;
        }
        if (!entry || entry->data != live->coreObj() || !enginePlaylist())
            return;
        bool ok = false;
        const int index = QString::fromStdString(entry->text).toInt(&ok);
        if (!ok || index < 0 || index >= m_widgets.size())
            return;
        m_pollTimer->setInterval(FastPoll);
        m_widgets.at(index)->setPlayState(true);
        makeActive(m_widgets.at(index));
        return;
    }
    case ZMsg::PlaylistEnded:
        if (IZorvaneMedia *core = zmsg::read<ZMsg::PlaylistEnded>(event);
            live && core && isPlaylist() && core == live->coreObj()) {
            for (ZProgressWidget *widget : qAsConst(m_widgets))
                widget->setPlayState(false);
            live->setPlayState(11);
            m_active = nullptr;
        }
        return;
    case ZMsg::PlaylistPaused:
        if (IZorvaneMedia *core = zmsg::read<ZMsg::PlaylistPaused>(event);
            live && core && isPlaylist() && core == live->coreObj()) {
            m_pollTimer->setInterval(SlowPoll);
            for (ZProgressWidget *widget : qAsConst(m_widgets))
                widget->setPlayState(false);
        }
        return;
    case ZMsg::FileReplaceBegin:
        if (const auto replaced = zmsg::read<ZMsg::FileReplaceBegin>(event);
            live && replaced && replaced->contains(live))
            hide();
        return;
    case ZMsg::ItemRenamed: {
        ZMediaItemBase *renamed = zmsg::read<ZMsg::ItemRenamed>(event);
        if (!live || !renamed || !ZMediaManager::instance()->isNodeAlive(renamed))
            return;
        if (renamed->mediaType() != PlaylistType) {
            for (ZProgressWidget *widget : qAsConst(m_widgets)) {
                if (widget->infoValue().detail == renamed->guid() && (isPlaylist() || renamed == live->mediaItem()))
                    widget->setName(renamed->name());
            }
        } else if (m_parentWidget && renamed == live->mediaItem()) {
            m_parentWidget->setName(renamed->name());
        }
        return;
    }
    case ZMsg::PreplanSwitchBegin:
        if (live && live->renderRect() && live->renderRect()->switchFlag() == 2) {
            hide();
            m_pollTimer->stop();
            emit willDeletedSignal();
            deleteLater();
        }
        return;
    default:
        return;
    }
}

void ZPlayProgressItem::mousePressEvent(QMouseEvent *event)
{
    if (ZProgramFileItemBase *live = file()) {
        const bool realMode = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
        ZProgramItem *program = live->program();
        if (program && (realMode ? program->isOutput() : program->isPreedit())) {
            ZProgramManager::instance()->setCurSelectFile(live);
            if (event->button() == Qt::RightButton) {
                const QByteArray text =
                    QStringLiteral("%1,%2").arg(event->globalX()).arg(event->globalY()).toLocal8Bit();
                zmsg::post<ZMsg::ShowCanvasMenu>(nullptr, text.toStdString(), true);
            }
        }
    }
    QWidget::mousePressEvent(event);
}
