#pragma once

#include <QJsonObject>
#include <QString>

#include "drivers/remote/zremoterequests.h"

// The requests that drive playback and the output.
// Registered by registerRequests, which initDriversRemote calls. Main thread.
class ZRemotePlaybackRequests : public ZRemoteRequests
{
public:
    using ZRemoteRequests::ZRemoteRequests;

    static void registerRequests(ZRemoteRequestRegistry &registry);

    QString play(const QJsonObject &request);
    QString pause(const QJsonObject &request);
    QString stop(const QJsonObject &request);
    QString nextPage(const QJsonObject &request);
    QString prevPage(const QJsonObject &request);
    QString volume(const QJsonObject &request);
    QString mute(const QJsonObject &request);
    QString blackScreen(const QJsonObject &request);
    QString updateBlackScreen(const QJsonObject &request);
    QString getBlackScreen(const QJsonObject &request);
    QString progFileSeek(const QJsonObject &request);
    QString getProgFilePlayState(const QJsonObject &request);
    QString setProgFilePlayState(const QJsonObject &request);
    QString getProgFileMute(const QJsonObject &request);
    QString setProgFileMute(const QJsonObject &request);
    QString getCurSelectFile(const QJsonObject &request);
    QString setCurSelectFile(const QJsonObject &request);
    QString copyOutPutToEdit(const QJsonObject &request);
    QString outPutToEchoWindow(const QJsonObject &request);

private:
    QString stagePlayControl(const QJsonObject &request, const QString &name, int mode);
    QString turnPages(const QJsonObject &request, const QString &name, int direction);
    QString blackSwitch(const QJsonObject &request, bool update);
};
