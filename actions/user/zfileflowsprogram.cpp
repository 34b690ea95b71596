// The programs' operator flows: stepping and group seeks, the duration dialog, and giving shared
// file items engine objects of their own.
#include "actions/user/zfileflows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QStringList>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include "actions/commands/cmdbatchreplacenewcore.h"
#include "actions/commands/cmdglobalplaypause.h"
#include "actions/commands/cmdprogramfileseek.h"
#include "actions/commands/cmdprogramgroupseek.h"
#include "actions/commands/cmdprogramplaypauseex.h"
#include "actions/commands/cmdprogramseek.h"
#include "actions/commands/cmdprogramsetduration.h"
#include "base/core/ihostlink.h"
#include "engine/core/izorvanefile.h"
#include "engine/core/izorvanemedia.h"
#include "base/core/zcommandmanager.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/common/znetpointer.h"
#include "model/show/zprogfilecorereplacer.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zreadywait.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/media/zmediatypes.h"

namespace zfileflowsprogram {

Q_LOGGING_CATEGORY(category, "Zorvane")

constexpr int AudioKind = MT_Audio;
constexpr int PictureKind = MT_Picture;
constexpr int PlaylistKind = MT_Playlist;
constexpr int StateWaitMs = 100;
constexpr int FlagReplacing = 3;

template <class Command>
QVariant run(Command *command)
{
    return ZCMD::executeCommand(ZCMD::ZCommandPtr(command));
}

// The dialog's texts keep the program item's translation context.
QString text(const char *source)
{
    return QCoreApplication::translate("ZProgramItem", source);
}

// The work lists of one core replacement, index-aligned.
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

// Runs a command of the replacement; localOnly keeps it on this host.
template <class Command>
QVariant runReplacing(Command *command, bool localOnly = false)
{
    const ZCMD::ZCommandPtr made(command);
    if (localOnly)
        made->setFlags(0);
    return ZCMD::executeCommand(made);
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
            runReplacing(new CmdImpl::ProgramFile::Seek(work.guids.at(i), work.positions.at(i)));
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
    runReplacing(new CmdImpl::Program::PlayPauseEx(program->guid(), true, program->isProgramPlaying(), resume, clock),
                 true);
}

} // namespace zfileflowsprogram

namespace ZFileFlows {

void seekStep(ZProgramItem *program, qint64 step)
{
    qCDebug(zfileflowsprogram::category) << "seekStep" << step;
    const QList<ZProgramFileItemBase *> playing = program->playingFiles();
    program->replacePreeditCores();
    const bool playingFlag = program->isProgramPlaying();
    qCDebug(zfileflowsprogram::category) << "seekStep is playing " << playingFlag << playing.size();
    program->setProgramPlaying(playingFlag);
    for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
        const qint64 position = file->currentPosition();
        zfileflowsprogram::run(new CmdImpl::ProgramFile::Seek(file->guid(), position + step));
    }
    program->waitForSeeks();
}

void groupSeek(ZProgramItem *program, qint64 position)
{
    if (hostLink()->ownData().role == 2)
        zfileflowsprogram::run(new CmdImpl::Program::GroupSeek(program->isOutput(), position));
    program->waitForSeeks();
    const QList<ZProgramFileItemBase *> playing = program->playingFiles();
    program->replacePreeditCores();
    const bool playingFlag = program->isProgramPlaying();
    const QString id = program->guid();
    const ZCMD::ZCommandPtr pause(new CmdImpl::GlobalCtrl::PlayPause(id, false, ZShowEngine::correctClock(2)));
    pause->setFlags(pause->flags() & ~4);
    ZCMD::executeCommand(pause);
    program->setProgramPlaying(playingFlag);
    zfileflowsprogram::run(new CmdImpl::Program::Seek(id, position, ZShowEngine::correctClock(2)));
    if (hostLink()->connectionCount(28) > 0)
        program->waitForSeeks();
    // The program may have gone while waiting
    if (ZSafeObjectRegistry::instance()->find(id) != static_cast<ZSafeObject *>(program))
        return;
    if (playingFlag || !playing.isEmpty())
        zfileflowsprogram::run(
            new CmdImpl::Program::PlayPauseEx(id, true, playingFlag, playing, ZShowEngine::correctClock(2)));
}

void inputDuration(ZProgramItem *program)
{
    using zfileflowsprogram::text;
    const QTime zero(0, 0);
    const QString format = QStringLiteral("hh:mm:ss:zzz");
    const QTime minimum = zero.addMSecs(int(program->getMinDuration()));
    QTimeEdit editor;
    editor.setDisplayFormat(format);
    editor.setTime(zero.addMSecs(int(program->duration())));
    QWidget *window = QApplication::activeWindow();
    const int button = ZFrameDialog::getInputValue(
        window, text("修改节目时长"), text("节目时长"), &editor, [&]() {
            if (editor.time() >= minimum)
                return false;
            ZTipDlg::information(editor.window(), text("提示"), text("节目时长不能低于%1。").arg(minimum.toString(format)),
                                 QMessageBox::Ok, QMessageBox::Ok);
            return true;
        });
    if (button != QMessageBox::Ok)
        return;
    zfileflowsprogram::run(new CmdImpl::Program::SetDuration(program, zero.msecsTo(editor.time())));
}

void replaceProgramCores(ZProgramItem *program)
{
    using namespace zfileflowsprogram;
    ZNetPointer point(QString::fromLatin1(ZSyncKey::BatchPackReplace));
    if (!alive(program))
        return;
    const QList<ZProgramFileItemBase *> files = program->getAllFiles(-1);
    if (files.isEmpty())
        return;
    Work work;
    for (ZProgramFileItemBase *file : files) {
        if (ZProgFileCoreReplacer::isCandidate(file) && !collect(file, program, work))
            return;
    }
    point.wait(5000, 382);
    if (work.files.isEmpty())
        return;
    runReplacing(new CmdImpl::ProgramFile::BatchReplaceNewCore(work.guids));
    point.wait(5000, 387);
    if (alive(program)) {
        ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {program->guid()}, 10000);
        point.wait(10000, 397);
    }
    restore(program, work, point, 411, 5000, 428, 5000);
}

void replaceFileCores(const QList<ZProgramFileItemBase *> &files, ZProgramItem *program)
{
    using namespace zfileflowsprogram;
    ZNetPointer point(QString::fromLatin1(ZSyncKey::PackReplace));
    if (!program)
        return;
    QList<ZProgramFileItemBase *> targets;
    for (ZProgramFileItemBase *file : files) {
        if (!alive(file) || !ZProgFileCoreReplacer::isCandidate(file))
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
        if (ZProgFileCoreReplacer::isCandidate(target) && !collect(target, program, work))
            return;
    }
    if (work.files.isEmpty())
        return;
    point.advance(259);
    runReplacing(new CmdImpl::ProgramFile::BatchReplaceNewCore(work.guids));
    if (alive(program)) {
        ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {program->guid()}, 10000);
        point.wait(10000, 270);
    }
    restore(program, work, point, 0, 0, 300, 10000);
}

} // namespace ZFileFlows
