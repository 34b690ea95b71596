// The pushes of the remote-control manager: show changes told to the current client.
#include "drivers/remote/zwebsocketmanager.h"

#include <QUrl>
#include <QWebSocket>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zfileinimanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "drivers/remote/zremotejson.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "model/show/zswitchdetector.h"
#include "model/media/zmediatypes.h"

namespace zwebsocketpushes {

constexpr int kLotteryType = MT_Lottery;

QJsonObject push(const QString &name)
{
    return zremote::envelope(name, 1, QString(), false);
}

QJsonObject push(const QString &name, const QJsonObject &data)
{
    QJsonObject object = push(name);
    object.insert(QStringLiteral("data"), data);
    return object;
}

bool switchAllowed()
{
    return ZSwitchDetector::instance()->canSwitch();
}

// The item's GUID while the pointer still names it.
bool markAlive(ZPrePlanMediaItem *item, const QString &guid)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    return item && registry && !guid.isEmpty() && registry->find(guid) == static_cast<ZSafeObject *>(item);
}

} // namespace zwebsocketpushes

QString ZWebSocketManager::outputingPrePlanId() const
{
    return zwebsocketpushes::markAlive(m_outputing, m_outputingGuid) ? m_outputingGuid : QString();
}

QString ZWebSocketManager::editingPrePlanId() const
{
    return zwebsocketpushes::markAlive(m_editing, m_editingGuid) ? m_editingGuid : QString();
}

void ZWebSocketManager::setOutputingPrePlan(ZPrePlanMediaItem *item)
{
    setPrePlanMark(&m_outputing, &m_outputingGuid, item);
}

void ZWebSocketManager::setEditingPrePlan(ZPrePlanMediaItem *item)
{
    setPrePlanMark(&m_editing, &m_editingGuid, item);
}

void ZWebSocketManager::setPrePlanMark(ZPrePlanMediaItem **mark, QString *guid, ZPrePlanMediaItem *item)
{
    if (!m_server || !item)
        return;
    // Only ordinary pre-plans are marked; a key picture's use clears the mark
    const bool kept = item->createType() == 0;
    *mark = kept ? item : nullptr;
    *guid = kept ? item->guid() : QString();
    pushPrePlanMarks();
}

void ZWebSocketManager::pushPrePlanMarks()
{
    sendPush(zwebsocketpushes::push(QStringLiteral("ZorvaneMsg_UpdatePrePlanUsingMark"),
                                    QJsonObject{{QStringLiteral("outPutingPrePlanId"), outputingPrePlanId()},
                                                {QStringLiteral("editingPrePlanId"), editingPrePlanId()}}));
}

void ZWebSocketManager::pushProgramList(QObject *object)
{
    ZProgramItem *program = zremote::liveProgram(object);
    if (!program || !zwebsocketpushes::switchAllowed())
        return;
    QJsonObject message = zwebsocketpushes::push(QStringLiteral("ZorvaneMsg_UpdateProgFileList"));
    const QJsonArray entries = zremote::programFileList(program->isOutput());
    if (!entries.isEmpty())
        message.insert(QStringLiteral("data"), entries);
    sendPush(message);
}

void ZWebSocketManager::pushLotteryState()
{
    sendPush(zwebsocketpushes::push(QStringLiteral("ZorvaneMsg_UpdateLotteryState"),
                                    QJsonObject{{QStringLiteral("state"), zremote::mainProgramLotteryState()}}));
}

void ZWebSocketManager::pushViewCanvas()
{
    QJsonObject data;
    if (zremote::viewCanvasInfo(programEditWidget(), &data))
        sendPush(zwebsocketpushes::push(QStringLiteral("ZorvaneMsg_UpdateViewCanvasInfo"), data));
}

bool ZWebSocketManager::handlePush(QEvent *event)
{
    using namespace zwebsocketpushes;
    const int id = int(event->type());
    // Project bookkeeping runs with or without a client
    if (id == ZMsg::ProjectOpened) {
        m_outputing = m_editing = nullptr;
        m_outputingGuid.clear();
        m_editingGuid.clear();
        // Closing the last show stopped the server: tablets come back with the next one
        startServerFromSettings();
        return true;
    }
    if (id == ZMsg::ProjectClosed) {
        sendPush(push(QStringLiteral("ZorvaneMsg_CloseProject")));
        stopServer();
        m_outputing = m_editing = nullptr;
        m_outputingGuid.clear();
        m_editingGuid.clear();
        return true;
    }
    if (!m_currentClient)
        return false;
    ZConfiger *config = ZConfiger::instance();
    switch (id) {
    case ZMsg::VolumeChanged:
        sendPush(push(QStringLiteral("ZorvaneMsg_Volume"),
                      QJsonObject{{QStringLiteral("volume"), config->getConfigInt(QStringLiteral("Volume"))}}));
        return true;
    case ZMsg::MuteChanged:
        sendPush(push(QStringLiteral("ZorvaneMsg_Mute"),
                      QJsonObject{{QStringLiteral("mute"), config->getConfigBool(QStringLiteral("Mute"))}}));
        return true;
    case ZMsg::CanvasUpdated:
        if (!switchAllowed())
            return true;
        pushProgramList(zmsg::read<ZMsg::CanvasUpdated>(event));
        pushLotteryState();
        return true;
    case ZMsg::WorkModeSwitched: {
        setCaptureToMobile(true);
        sendPush(push(QStringLiteral("ZorvaneMsg_SetPretidingMode"),
                      QJsonObject{{QStringLiteral("realMode"), config->getConfigBool(QStringLiteral("RealMode"))}}));
        pushViewCanvas();
        pushProgramList(ZProgramManager::instance()->currentProgram());
        return true;
    }
    case ZMsg::FileListChanged: {
        ZProgramFileItemBase *file = zremote::liveFileItem(zmsg::read<ZMsg::FileListChanged>(event));
        if (!file)
            return true;
        if (switchAllowed())
            pushProgramList(file->program());
        if (file->mediaType() == kLotteryType)
            pushLotteryState();
        return true;
    }
    case ZMsg::FileDeleted: {
        ZProgramFileItemBase *file = zremote::liveFileItem(zmsg::read<ZMsg::FileDeleted>(event));
        if (!file)
            return true;
        if (file->getRenderRectAt(0))
            sendPush(push(QStringLiteral("ZorvaneMsg_DeleteProgFile"), QJsonObject{{QStringLiteral("id"), file->guid()}}));
        if (switchAllowed())
            pushLotteryState();
        return true;
    }
    case ZMsg::ProgramFileChanged: {
        const qint64 flags = zmsg::read<ZMsg::ProgramFileChanged>(event).value_or(0);
        if (flags != 0x1000 && flags != 0x8000000000000LL)
            return true;
        const QString senderGuid = zmsg::senderGuidOf<ZMsg::ProgramFileChanged>(event);
        ZProgramFileItemBase *file = senderGuid.isEmpty()
                                         ? zremote::liveFileItem(zmsg::senderOf<ZMsg::ProgramFileChanged>(event))
                                         : zremote::fileItem(senderGuid);
        if (file)
            sendPush(push(QStringLiteral("ZorvaneMsg_SetProgFileMute"),
                          QJsonObject{{QStringLiteral("id"), file->guid()}, {QStringLiteral("bMute"), !file->isAudioEnabled()}}));
        return true;
    }
    case ZMsg::SelectFile: {
        ZProgramFileItemBase *file = zremote::liveFileItem(zmsg::read<ZMsg::SelectFile>(event));
        sendPush(push(QStringLiteral("ZorvaneMsg_SetCurSelectFile"),
                      QJsonObject{{QStringLiteral("id"), file ? file->guid() : QString()}}));
        return true;
    }
    case ZMsg::ItemCreated:
    case ZMsg::ItemRemoving:
    case ZMsg::ItemRenamed:
    case ZMsg::MoveEnds:
    case ZMsg::LibraryChanged:
        sendPush(push(QStringLiteral("ZorvaneMsg_MediaLibsChanged"), QJsonObject()));
        return true;
    case ZMsg::DrawStateChanged:
    case ZMsg::AwardChanged:
        pushLotteryState();
        return true;
    case ZMsg::BlackSwitchBegin:
    case ZMsg::BlackSwitchEnd: {
        const bool begins = id == ZMsg::BlackSwitchBegin;
        const bool black = (begins ? zmsg::read<ZMsg::BlackSwitchBegin>(event) : zmsg::read<ZMsg::BlackSwitchEnd>(event))
                               .value_or(false);
        sendPush(push(QStringLiteral("ZorvaneMsg_UpdateBlackScreen"),
                      QJsonObject{{QStringLiteral("blackscreenSwitching"), begins}, {QStringLiteral("blackscreen"), black}}));
        return true;
    }
    case ZMsg::ViewCanvasChanged:
        pushViewCanvas();
        return true;
    case ZMsg::FilesMoved: {
        const auto files = zmsg::read<ZMsg::FilesMoved>(event);
        if (!files)
            return true;
        QJsonObject message = push(QStringLiteral("ZorvaneMsg_filePositionChanged"));
        QJsonArray entries;
        for (ZProgramFileItemBase *moved : *files) {
            ZProgramFileItemBase *file = zremote::liveFileItem(moved);
            if (file && file->getRenderRectAt(0))
                entries.append(zremote::fileEntry(file, false));
        }
        if (!entries.isEmpty())
            message.insert(QStringLiteral("data"), entries);
        sendPush(message);
        return true;
    }
    case ZMsg::MediaLibsChanged: {
        QJsonObject message = push(QStringLiteral("ZorvaneMsg_UpdateMediaLibs"));
        const QJsonArray libraries = zremote::mediaLibs();
        if (!libraries.isEmpty())
            message.insert(QStringLiteral("MediaLibs"), libraries);
        sendPush(message);
        return true;
    }
    case ZMsg::ThumbnailChanged: {
        ZMediaItemBase *item = zremote::liveMediaItem(zmsg::read<ZMsg::ThumbnailChanged>(event));
        if (!item)
            return true;
        QJsonObject data;
        if (zremote::thumbnailData(item->guid(), &data))
            sendPush(push(QStringLiteral("ZorvaneMsg_UpdateThumbnailImage"), data));
        return true;
    }
    case ZMsg::PreplanAdded: {
        auto *item = qobject_cast<ZPrePlanMediaItem *>(zremote::liveMediaItem(zmsg::read<ZMsg::PreplanAdded>(event)));
        if (item)
            sendPush(push(QStringLiteral("ZorvaneMsg_PrePlanAddComplete"),
                          QJsonObject{{QStringLiteral("type"), item->mediaType()},
                                      {QStringLiteral("name"), item->name()},
                                      {QStringLiteral("id"), item->guid()},
                                      {QStringLiteral("isusing"), false}}));
        return true;
    }
    case ZMsg::UserModeChanged:
        sendPush(push(QStringLiteral("ZorvaneMsg_UpdateUserMode"), QJsonObject{{QStringLiteral("userMode"), zremote::userMode()}}));
        return true;
    case ZMsg::SetBrowserUrl: {
        // (a page removed before the message came is not read)
        ZMediaItemBase *item = zremote::liveMediaItem(zmsg::read<ZMsg::SetBrowserUrl>(event));
        if (item) {
            const QString url = QString::fromLatin1(QUrl(item->path(), QUrl::TolerantMode).toEncoded(QUrl::FullyEncoded));
            sendPush(push(QStringLiteral("ZorvaneMsg_SetBrowserUrl"),
                          QJsonObject{{QStringLiteral("id"), item->guid()}, {QStringLiteral("url"), url}}));
        }
        return true;
    }
    case ZMsg::FilePlayStateChanged: {
        ZProgramFileItemBase *file = zremote::liveFileItem(zmsg::read<ZMsg::FilePlayStateChanged>(event));
        if (file)
            sendPush(push(QStringLiteral("ZorvaneMsg_UpdateProgFilePlayState"),
                          QJsonObject{{QStringLiteral("id"), file->guid()},
                                      {QStringLiteral("curPos"), QString::number(file->currentPosition())},
                                      {QStringLiteral("duration"), QString::number(file->playLength())},
                                      {QStringLiteral("state"), file->playState() == 9 ? 1 : 0}}));
        return true;
    }
    case ZMsg::CentralModulesChanged: {
        QJsonObject message = zremote::moduleList();
        const QJsonObject head = push(QStringLiteral("ZorvaneMsg_UpdateModuleList"));
        for (auto it = head.begin(); it != head.end(); ++it)
            message.insert(it.key(), it.value());
        sendPush(message);
        return true;
    }
    case ZMsg::CentralPicturesChanged:
        sendPush(push(QStringLiteral("ZorvaneMsg_UpdateCentreControlPublicConfiger"), zremote::centralPictures()));
        return true;
    default:
        return false;
    }
}
