#pragma once

#include <QString>
#include <QVariantMap>

#include "base/core/zglobal.h"

// The operator flows that the model (project, pre-plans, time code) and the commands start
// without knowing the user-operation layer. actions/user implements them (ZUserCallerImpl) and
// installs its provider at start-up. Main thread.
class ZV_EXPORT IUserOperations
{
public:
    virtual ~IUserOperations();

    // Queues the black switch unless the output already is in that state or a switch runs.
    virtual void blackSwitch(bool black, const int *effectLength = nullptr) = 0;
    // Writes the project's backup when it changed; postponed while a switch runs.
    virtual void autoBackupProject(const QString &projectGuid, const QString &folder, const QString &fileName) = 0;
    // Without a network: play or pause of the real stage; in a network the host synchronisation.
    virtual void startRealStage(bool start) = 0;
    // GroupSeek of the program's side (output or pre-edit).
    virtual void groupSeek(const QString &programGuid, qint64 position) = 0;
    // Executed at once; the result is dropped.
    virtual void setWorkMode(int realMode, int force) = 0;
    virtual void sysSetting(const QVariantMap &values) = 0;
    // Opens the pre-plan on the stage through the pre-plan task queue (see ZUserCallerImpl).
    virtual void openPreplan(const QString &preplanGuid, const QString &stageGuid, int transition, bool localOnly,
                             int invokeType = -1) = 0;
    // The same under the caller's new GUID, then the current time-code pre-plan follows.
    virtual void openTimeCodePreplan(const QString &preplanGuid, const QString &newGuid, const QString &stageGuid,
                                     int transition) = 0;
    virtual void preplanSeek(const QString &preplanGuid, qint64 position) = 0;
    // An opened project's volume, then its mute, each executed at once on this host only.
    virtual void applyProjectSound(int volume, bool mute) = 0;
    // An opened project's picture optimisation, executed at once.
    virtual void applyImageOptimize(bool enable, int width, int height) = 0;
};

// The user-operation object, made on first use by the installed provider; null while none is
// installed.
ZV_EXPORT IUserOperations *userOperations();
// Installs the provider (replacing the one before; null removes it).
ZV_EXPORT void installUserOperations(IUserOperations *(*provider)());
