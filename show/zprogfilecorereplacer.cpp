#include "zprogfilecorereplacer.h"

#include <QEventLoop>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>

#include "ishowcommands.h"
#include "zcommandmanager.h"
#include "zcoresinglecoremediaitembase.h"
#include "izorvanefile.h"
#include "izorvanemedia.h"
#include "znetpointer.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zsafeobjectregistry.h"
#include "zshowengine.h"
#include "zreadywait.h"

namespace zprogfilecorereplacer {
constexpr int ExcludedKinds = 0x11000000; // lottery, picture sequence
constexpr int AudioKind = 0x2;
constexpr int PictureKind = 0x4;
constexpr int PlaylistKind = 0x400;
constexpr int StateWaitMs = 100;
constexpr int FlagReplacing = 3;

// The work lists of one run, index-aligned.
struct Work
{
    QList<ZProgramFileItemBase *> files;
    QStringList guids;
    QList<qint64> positions;
    QList<int> states;
};

bool alive(ZSafeObject *object)
{
    return object && ZSafeObjectRegistry::instance()->isAlive(object);
}

bool settled(int state)
{
    return state == PS_PAUSED || state == PS_PLAYING || state == PS_PLAY_COMPLETE;
}

qint64 positionOf(ZProgramFileItemBase *file)
{
    qint64 position = 0;
    IZorvaneMedia *core = file->coreObj();
    const int kind = file->mediaType();
    if (!ZShowEngine::isFileObject(core) || (kind & (PlaylistKind | PictureKind))) {
        file->readPosition(position);
        return position;
    }
    auto *engineFile = dynamic_cast<IZorvaneFile *>(core);
    int64_t value = 0;
    if (engineFile
        && ((kind & AudioKind) ? engineFile->GetStartTime(&value) : engineFile->GetBufferedTime(&value)) >= 0)
        position = value;
    return position;
}

// Notes the file's play state and position; false when the program died (the run stops).
bool collect(ZProgramFileItemBase *file, ZProgramItem *program, Work &work)
{
    int state = file->playState();
    const qint64 end = ZReadyWait::now() + StateWaitMs;
    while (alive(file) && !settled(state) && ZReadyWait::now() < end) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (alive(file))
            state = file->playState();
    }
    if (!alive(program))
        return false;
    if (!alive(file))
        return true;
    work.files.append(file);
    work.guids.append(file->guid());
    work.positions.append(positionOf(file));
    work.states.append(state);
    return true;
}

QVariant run(const ZCMD::ZCommandPtr &command, bool localOnly = false)
{
    if (localOnly && command)
        command->setFlags(0);
    return ZCMD::executeCommand(command);
}

// Seeks the collected files back and, when nothing else runs on the program, starts the ones
// that were playing again at the agreed clock.
void restore(ZProgramItem *program, const Work &work, ZNetPointer &point, int seekStep, int seekTimeoutMs, int playStep,
             int playTimeoutMs)
{
    if (!alive(program))
        return;
    const int flag = program->opFlag();
    if (flag != FlagReplacing) {
        for (int i = 0; i < work.files.size(); ++i)
            run(showCommands()->fileSeek(work.guids.at(i), work.positions.at(i)));
    }
    if (seekStep > 0)
        point.wait(seekTimeoutMs, seekStep);
    if (flag != 0)
        return;
    QList<ZProgramFileItemBase *> resume;
    for (int i = 0; i < work.files.size(); ++i) {
        if (work.states.at(i) == PS_PLAYING && alive(work.files.at(i)))
            resume.append(work.files.at(i));
    }
    const qint64 clock = point.waitClock(playTimeoutMs, playStep, [] { return QVariant(qint64(ZShowEngine::correctClock(2))); });
    if (!alive(program))
        return;
    run(showCommands()->programPlayPauseEx(program->guid(), true, program->isProgramPlaying(), resume, clock), true);
}
} // namespace zprogfilecorereplacer

bool ZProgFileCoreReplacer::isCandidate(ZProgramFileItemBase *file)
{
    return file && !dynamic_cast<ZCoreSingleCoreMediaItemBase *>(file->mediaItem()) &&
           (file->mediaType() & zprogfilecorereplacer::ExcludedKinds) == 0 && file->isCoreShared(true);
}

void ZProgFileCoreReplacer::batchPackReplace(ZProgramItem *program)
{
    using namespace zprogfilecorereplacer;
    ZNetPointer point(QStringLiteral("ZProgFileCoreReplacer::batchPackReplace"));
    if (!alive(program))
        return;
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    if (files.isEmpty())
        return;
    Work work;
    for (ZProgramFileItemBase *file : files) {
        if (isCandidate(file) && !collect(file, program, work))
            return;
    }
    point.wait(5000, 382);
    if (work.files.isEmpty())
        return;
    run(showCommands()->fileBatchReplaceNewCore(work.guids));
    point.wait(5000, 387);
    if (alive(program)) {
        ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {program->guid()}, 10000);
        point.wait(10000, 397);
    }
    restore(program, work, point, 411, 5000, 428, 5000);
}

void ZProgFileCoreReplacer::packReplace(const QList<ZProgramFileItemBase *> &files, ZProgramItem *program)
{
    using namespace zprogfilecorereplacer;
    ZNetPointer point(QStringLiteral("ZProgFileCoreReplacer::packReplace"));
    if (!program)
        return;
    QList<ZProgramFileItemBase *> targets;
    for (ZProgramFileItemBase *file : files) {
        if (!alive(file) || !isCandidate(file))
            continue;
        ZProgramFileItemBase *target = nullptr;
        if (file->program() == program) {
            target = file;
        } else {
            for (ZProgramFileItemBase *holder : file->fileUsersOfCore(false)) {
                if (holder->program() == program) {
                    target = holder;
                    break;
                }
            }
        }
        if (target && !targets.contains(target))
            targets.append(target);
    }
    Work work;
    for (ZProgramFileItemBase *target : targets) {
        if (isCandidate(target) && !collect(target, program, work))
            return;
    }
    if (work.files.isEmpty())
        return;
    point.advance(259);
    run(showCommands()->fileBatchReplaceNewCore(work.guids));
    if (alive(program)) {
        ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {program->guid()}, 10000);
        point.wait(10000, 270);
    }
    restore(program, work, point, 0, 0, 300, 10000);
}

void ZProgFileCoreReplacer::packReplaceOne(ZProgramFileItemBase *file, ZProgramItem *program)
{
    packReplace({file}, program);
}
