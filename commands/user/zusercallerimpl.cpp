#include "zusercallerimpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "zpreplanmediaitem.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"
#include "zswitchdetector.h"

namespace zusercallerimpl {
ZUserCallerImpl::Clock &clock()
{
    static ZUserCallerImpl::Clock current;
    return current;
}
} // namespace zusercallerimpl

void ZUserCallerImpl::setClock(const Clock &clock)
{
    zusercallerimpl::clock() = clock;
}

qint64 ZUserCallerImpl::now()
{
    if (zusercallerimpl::clock())
        return zusercallerimpl::clock()();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

bool ZUserCallerImpl::answer(int request, const QStringList &guids)
{
    if (request == SwitchAllowed)
        return ZSwitchDetector::instance()->canSwitch();
    if (request == PreeditLoaded) {
        ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::PreeditStage);
        for (ZProgramItem *program : stage ? stage->programList() : QList<ZProgramItem *>()) {
            if (ZSafeObjectRegistry::instance()->isAlive(program) && !program->isLoaded())
                return false;
        }
        return true;
    }
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const QString &guid : guids) {
        ZSafeObject *object = registry->find(guid);
        if (request == ProgramsLoaded) {
            auto *program = dynamic_cast<ZProgramItem *>(object);
            if (program && !program->isLoaded())
                return false;
        } else if (request == ProgramsSeeked) {
            auto *program = dynamic_cast<ZProgramItem *>(object);
            if (program && !program->isSeeked())
                return false;
        } else if (request == FilesNotPlaying) {
            auto *program = dynamic_cast<ZProgramItem *>(object);
            if (program && program->getOneFile([](ZProgramFileItemBase *file) { return file->playState() == PS_PLAYING; }))
                return false;
        } else if (request == FilesLoaded) {
            auto *file = dynamic_cast<ZProgramFileItemBase *>(object);
            if (file && !file->isLoaded())
                return false;
        } else if (request == PreplansLoaded) {
            auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(object);
            if (!preplan)
                return false;
            const QList<ZProgramItem *> programs = preplan->programs(false);
            if (programs.isEmpty())
                return false;
            for (ZProgramItem *program : programs) {
                if (!program->isLoaded())
                    return false;
            }
        }
    }
    return true;
}

bool ZUserCallerImpl::syncRequestOnMain(int request, const QStringList &guids, int timeoutMs)
{
    const qint64 end = now() + timeoutMs;
    while (!answer(request, guids)) {
        if (now() >= end)
            return true;
        // Let the main thread run for a moment: engine reports and network traffic arrive here.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return false;
}

bool ZUserCallerImpl::syncRequestOnMainEmpty(int request, int timeoutMs)
{
    return syncRequestOnMain(request, QStringList(), timeoutMs);
}

bool ZUserCallerImpl::syncRequest(int relationBits, int request, const QStringList &guids, int timeoutMs)
{
    Q_UNUSED(relationBits)
    Q_UNUSED(request)
    Q_UNUSED(guids)
    Q_UNUSED(timeoutMs)
    return false;
}
