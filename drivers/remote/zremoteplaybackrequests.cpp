// Remote requests that drive playback and the output.
#include "drivers/remote/zremoteplaybackrequests.h"

#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketresponehandler.h"

#include "kinds/bridge/cmdofficeprevnext.h"
#include "actions/commands/cmdprogramfilesetmute.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "actions/user/zprogramflows.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramofficefileitem.h"
#include "drivers/remote/zremotejson.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/zswitchdetector.h"
#include "actions/user/zusercallerimpl.h"
#include "model/media/zmediakindinfo.h"

namespace zremoteplayback {

int documentTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::Document);
}

constexpr int kBlackSwitch = 4;

bool setting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QLatin1String(key));
}

// The real side by the setting, or by the request's "onlySetReal".
bool realSide(const QJsonObject &in)
{
    return setting("RealMode") || (!in.isEmpty() && in.value(QStringLiteral("onlySetReal")).toBool());
}

void turn(ZMediaItemBase *media, int direction)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficePrevNext(media, direction)));
}

} // namespace zremoteplayback

QString ZRemotePlaybackRequests::stagePlayControl(const QJsonObject &request, const QString &name, int mode)
{
    const bool real = zremoteplayback::realSide(zremote::params(request));
    ZUserCallerImpl *user = ZUserCallerImpl::instance();
    if (mode == 1)
        user->stagePlay(real);
    else if (mode == 2)
        user->stagePause(real);
    else
        user->stageStop(real);
    return replyText(name);
}

QString ZRemotePlaybackRequests::play(const QJsonObject &request)
{
    return stagePlayControl(request, QStringLiteral("ZorvaneMsg_Play"), 1);
}

QString ZRemotePlaybackRequests::pause(const QJsonObject &request)
{
    return stagePlayControl(request, QStringLiteral("ZorvaneMsg_Pause"), 2);
}

QString ZRemotePlaybackRequests::stop(const QJsonObject &request)
{
    return stagePlayControl(request, QStringLiteral("ZorvaneMsg_Stop"), 3);
}

QString ZRemotePlaybackRequests::turnPages(const QJsonObject &request, const QString &name, int direction)
{
    const QJsonObject in = zremote::params(request);
    const bool global = !in.isEmpty() && in.contains(QStringLiteral("isGlobalTurnPage"))
                        && in.value(QStringLiteral("isGlobalTurnPage")).toBool();
    const bool onlyReal = !in.isEmpty() && in.contains(QStringLiteral("isGlobalTurnPage"))
                          && in.value(QStringLiteral("onlySetReal")).toBool();
    if (!in.isEmpty() && in.contains(QStringLiteral("isGlobalTurnPage")) && !global) {
        auto *file = qobject_cast<ZProgramOfficeFileItem *>(zremote::fileItem(in.value(QStringLiteral("id")).toString()));
        if (file && qobject_cast<ZOfficeMedia *>(file->mediaItem()))
            zremoteplayback::turn(file->mediaItem(), direction);
        return replyText(name);
    }
    ZProgramManager *programs = ZProgramManager::instance();
    QList<ZProgramItem *> list;
    if (onlyReal)
        list = programs->realStagePrograms();
    else if (ZProgramItem *current = programs->currentProgram())
        list << current;
    QList<ZMediaItemBase *> media;
    for (ZProgramItem *program : qAsConst(list)) {
        for (ZProgramFileItemBase *file : program->getAllFiles(zremoteplayback::documentTypes())) {
            ZMediaItemBase *item = file->mediaItem();
            if (item && file->isTimeInSpan(-1) && !media.contains(item))
                media << item;
        }
    }
    for (ZMediaItemBase *item : qAsConst(media))
        zremoteplayback::turn(item, direction);
    return replyText(name);
}

QString ZRemotePlaybackRequests::nextPage(const QJsonObject &request)
{
    return turnPages(request, QStringLiteral("ZorvaneMsg_NextPage"), 0);
}

QString ZRemotePlaybackRequests::prevPage(const QJsonObject &request)
{
    return turnPages(request, QStringLiteral("ZorvaneMsg_PrevPage"), 1);
}

QString ZRemotePlaybackRequests::volume(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    int volume = ZConfiger::instance()->getConfigInt(QStringLiteral("Volume"));
    if (!in.isEmpty()) {
        volume = in.value(QStringLiteral("volume")).toInt();
        ZUserCallerImpl::instance()->setVolume(volume);
    }
    return replyText(QStringLiteral("ZorvaneMsg_Volume"), QJsonObject{{QStringLiteral("volume"), volume}});
}

QString ZRemotePlaybackRequests::mute(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    const bool current = zremoteplayback::setting("Mute");
    bool mute = current;
    if (!in.isEmpty()) {
        mute = in.value(QStringLiteral("mute")).toBool();
        if (mute != current)
            ZUserCallerImpl::instance()->setMute(mute);
    }
    return replyText(QStringLiteral("ZorvaneMsg_Mute"), QJsonObject{{QStringLiteral("mute"), mute}});
}

QString ZRemotePlaybackRequests::blackSwitch(const QJsonObject &request, bool update)
{
    const QString name = update ? QStringLiteral("ZorvaneMsg_UpdateBlackScreen") : QStringLiteral("ZorvaneMsg_BlackScreen");
    const QJsonObject in = zremote::params(request);
    const bool black = zremoteplayback::setting("RT_BlackOutput");
    if (in.isEmpty())
        return update ? replyText(name) : replyText(name, QJsonObject{{QStringLiteral("blackscreen"), black}});
    const bool wanted = in.value(QStringLiteral("blackscreen")).toBool();
    if (wanted == black) {
        QJsonObject data{{QStringLiteral("blackscreen"), black}};
        if (update)
            data.insert(QStringLiteral("blackscreenSwitching"),
                        ZSwitchDetector::instance()->switchType() == zremoteplayback::kBlackSwitch);
        return replyText(name, data);
    }
    const QString text = replyText(name, QJsonObject{{QStringLiteral("blackscreen"), wanted}});
    ZUserCallerImpl::instance()->blackSwitch(wanted);
    return text;
}

QString ZRemotePlaybackRequests::blackScreen(const QJsonObject &request)
{
    return blackSwitch(request, false);
}

QString ZRemotePlaybackRequests::updateBlackScreen(const QJsonObject &request)
{
    return blackSwitch(request, true);
}

QString ZRemotePlaybackRequests::getBlackScreen(const QJsonObject &request)
{
    Q_UNUSED(request)
    return replyText(QStringLiteral("ZorvaneMsg_GetBlackScreen"),
                     QJsonObject{{QStringLiteral("blackscreenSwitching"),
                                  ZSwitchDetector::instance()->switchType() == zremoteplayback::kBlackSwitch},
                                 {QStringLiteral("blackscreen"), zremoteplayback::setting("RT_BlackOutput")}});
}

QString ZRemotePlaybackRequests::progFileSeek(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        // A number sent as "pos" reads as the empty text, so as 0
        bool ok = false;
        qint64 position = in.value(QStringLiteral("pos")).toString().toLongLong(&ok, 10);
        if (!ok)
            position = 0;
        if (ZProgramFileItemBase *file = zremote::fileItem(in.value(QStringLiteral("id")).toString()))
            ZUserCallerImpl::instance()->seekProgramFile(file->guid(), position);
    }
    return replyText(QStringLiteral("ZorvaneMsg_ProgFileSeek"));
}

QString ZRemotePlaybackRequests::getProgFilePlayState(const QJsonObject &request)
{
    const QString name = QStringLiteral("ZorvaneMsg_GetProgFilePlayState");
    const QJsonObject in = zremote::params(request);
    ZProgramFileItemBase *file = in.isEmpty() ? nullptr : zremote::fileItem(in.value(QStringLiteral("id")).toString());
    if (!file)
        return replyText(name);
    return replyText(name, QJsonObject{{QStringLiteral("curPos"), QStringLiteral("%1").arg(file->currentPosition())},
                                       {QStringLiteral("duration"), QStringLiteral("%1").arg(file->playLength())},
                                       {QStringLiteral("state"), file->playState() == 9 ? 1 : 0}});
}

QString ZRemotePlaybackRequests::setProgFilePlayState(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    ZProgramFileItemBase *file = zremote::fileItem(in.value(QStringLiteral("id")).toString());
    // Video and audio files only: the kinds probed again from disk
    if (file && ZMediaKinds::has(file->mediaType(), ZMediaKindInfo::ReprobedFromDisk)) {
        ZUserCallerImpl *user = ZUserCallerImpl::instance();
        switch (in.value(QStringLiteral("playState")).toInt()) {
        case 1:
            user->playProgramFile(file->guid());
            break;
        case 2:
            user->pauseProgramFile(file->guid());
            break;
        case 3:
            user->stopProgramFile(file->guid());
            break;
        default:
            break;
        }
    }
    return replyText(QStringLiteral("ZorvaneMsg_SetProgFilePlayState"));
}

QString ZRemotePlaybackRequests::getProgFileMute(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    ZProgramFileItemBase *file = in.isEmpty() ? nullptr : zremote::fileItem(in.value(QStringLiteral("id")).toString());
    return replyText(QStringLiteral("ZorvaneMsg_GetProgFileMute"),
                     QJsonObject{{QStringLiteral("bMute"), file ? !file->isAudioEnabled() : true}});
}

QString ZRemotePlaybackRequests::setProgFileMute(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (ZProgramFileItemBase *file = zremote::fileItem(in.value(QStringLiteral("id")).toString()))
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::ProgramFile::SetMute(file->guid(), in.value(QStringLiteral("bMute")).toBool())));
    return replyText(QStringLiteral("ZorvaneMsg_SetProgFileMute"));
}

QString ZRemotePlaybackRequests::getCurSelectFile(const QJsonObject &request)
{
    Q_UNUSED(request)
    ZProgramFileItemBase *selected = zremote::liveFileItem(ZProgramManager::instance()->curSelectFile());
    return replyText(QStringLiteral("ZorvaneMsg_GetCurSelectFile"),
                     QJsonObject{{QStringLiteral("id"), selected ? selected->guid() : QString()}});
}

QString ZRemotePlaybackRequests::setCurSelectFile(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        const QString id = in.value(QStringLiteral("id")).toString();
        if (id.isEmpty())
            ZProgramManager::instance()->setCurSelectFile(nullptr);
        else if (ZProgramFileItemBase *file = zremote::fileItem(id))
            ZProgramManager::instance()->setCurSelectFile(file);
    }
    return replyText(QStringLiteral("ZorvaneMsg_SetCurSelectFile"));
}

QString ZRemotePlaybackRequests::copyOutPutToEdit(const QJsonObject &request)
{
    Q_UNUSED(request)
    // Locked: the operator's warning box would hold this reply in a nested event loop, so the
    // tablet is answered and the copy refused without it
    if (!zremoteplayback::setting("RT_Locked"))
        ZUserCallerImpl::instance()->copyOutputToPreedit();
    return replyText(QStringLiteral("ZorvaneMsg_CopyOutPutToEdit"));
}

QString ZRemotePlaybackRequests::outPutToEchoWindow(const QJsonObject &request)
{
    Q_UNUSED(request)
    ZProgramFlows::outputPreedit();
    return replyText(QStringLiteral("ZorvaneMsg_OutPutToEchoWindow"));
}

void ZRemotePlaybackRequests::registerRequests(ZRemoteRequestRegistry &registry)
{
    registry.add(QStringLiteral("ZorvaneMsg_Play"), &ZRemotePlaybackRequests::play);
    registry.add(QStringLiteral("ZorvaneMsg_Pause"), &ZRemotePlaybackRequests::pause);
    registry.add(QStringLiteral("ZorvaneMsg_Stop"), &ZRemotePlaybackRequests::stop);
    registry.add(QStringLiteral("ZorvaneMsg_NextPage"), &ZRemotePlaybackRequests::nextPage);
    registry.add(QStringLiteral("ZorvaneMsg_PrevPage"), &ZRemotePlaybackRequests::prevPage);
    registry.add(QStringLiteral("ZorvaneMsg_Volume"), &ZRemotePlaybackRequests::volume);
    registry.add(QStringLiteral("ZorvaneMsg_Mute"), &ZRemotePlaybackRequests::mute);
    registry.add(QStringLiteral("ZorvaneMsg_BlackScreen"), &ZRemotePlaybackRequests::blackScreen);
    registry.add(QStringLiteral("ZorvaneMsg_UpdateBlackScreen"), &ZRemotePlaybackRequests::updateBlackScreen);
    registry.add(QStringLiteral("ZorvaneMsg_GetBlackScreen"), &ZRemotePlaybackRequests::getBlackScreen);
    registry.add(QStringLiteral("ZorvaneMsg_ProgFileSeek"), &ZRemotePlaybackRequests::progFileSeek);
    registry.add(QStringLiteral("ZorvaneMsg_GetProgFilePlayState"), &ZRemotePlaybackRequests::getProgFilePlayState);
    registry.add(QStringLiteral("ZorvaneMsg_SetProgFilePlayState"), &ZRemotePlaybackRequests::setProgFilePlayState);
    registry.add(QStringLiteral("ZorvaneMsg_GetProgFileMute"), &ZRemotePlaybackRequests::getProgFileMute);
    registry.add(QStringLiteral("ZorvaneMsg_SetProgFileMute"), &ZRemotePlaybackRequests::setProgFileMute);
    registry.add(QStringLiteral("ZorvaneMsg_GetCurSelectFile"), &ZRemotePlaybackRequests::getCurSelectFile);
    registry.add(QStringLiteral("ZorvaneMsg_SetCurSelectFile"), &ZRemotePlaybackRequests::setCurSelectFile);
    registry.add(QStringLiteral("ZorvaneMsg_CopyOutPutToEdit"), &ZRemotePlaybackRequests::copyOutPutToEdit);
    registry.add(QStringLiteral("ZorvaneMsg_OutPutToEchoWindow"), &ZRemotePlaybackRequests::outPutToEchoWindow);
}

// The exported handler's operations answer as the registered ones do
QString ZWebSocketResponeHandler::onResponePlay(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).play(request);
}

QString ZWebSocketResponeHandler::onResponePause(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).pause(request);
}

QString ZWebSocketResponeHandler::onResponeStop(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).stop(request);
}

QString ZWebSocketResponeHandler::onResponeNextPage(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).nextPage(request);
}

QString ZWebSocketResponeHandler::onResponePrevPage(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).prevPage(request);
}

QString ZWebSocketResponeHandler::onResponeVolume(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).volume(request);
}

QString ZWebSocketResponeHandler::onResponeMute(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).mute(request);
}

QString ZWebSocketResponeHandler::onResponeBlackScreen(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).blackScreen(request);
}

QString ZWebSocketResponeHandler::onResponeUpdateBlackScreen(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).updateBlackScreen(request);
}

QString ZWebSocketResponeHandler::onResponeGetBlackScreen(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).getBlackScreen(request);
}

QString ZWebSocketResponeHandler::onResponeProgFileSeek(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).progFileSeek(request);
}

QString ZWebSocketResponeHandler::onResponeGetProgFilePlayState(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).getProgFilePlayState(request);
}

QString ZWebSocketResponeHandler::onResponeSetProgFilePlayState(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).setProgFilePlayState(request);
}

QString ZWebSocketResponeHandler::onResponeGetProgFileMute(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).getProgFileMute(request);
}

QString ZWebSocketResponeHandler::onResponeSetProgFileMute(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).setProgFileMute(request);
}

QString ZWebSocketResponeHandler::onResponeGetCurSelectFile(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).getCurSelectFile(request);
}

QString ZWebSocketResponeHandler::onResponeSetCurSelectFile(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).setCurSelectFile(request);
}

QString ZWebSocketResponeHandler::onResponeCopyOutPutToEdit(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).copyOutPutToEdit(request);
}

QString ZWebSocketResponeHandler::onResponeOutPutToEchoWindow(const QJsonObject &request)
{
    return ZRemotePlaybackRequests(m_identificationID).outPutToEchoWindow(request);
}
