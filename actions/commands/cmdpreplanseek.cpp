#include "actions/commands/cmdpreplanseek.h"

#include <QHash>

#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdprogramplaypause.h"
#include "actions/commands/cmdprogramplaypauseex.h"
#include "actions/commands/cmdprogramseek.h"
#include "base/core/zcommandmanager.h"
#include "base/common/znetpointer.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/ihostlink.h"
#include "base/core/zshowengine.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Preplan {

PreplanSeek::PreplanSeek(const QString &preplanGuid, qint64 position)
    : m_preplan(ZCMD::ZObjectRef<ZPrePlanMediaItem>::fromGuid(preplanGuid)), m_position(position)
{
    writeFields(*this);
}

PreplanSeek::PreplanSeek(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PreplanSeek::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::PreplanSeek));
    ZPrePlanMediaItem *preplan = m_preplan;
    if (!preplan)
        return;
    const QList<ZProgramItem *> programs = preplan->programs(false);
    if (programs.isEmpty())
        return;
    // Across the waits the programs and files are known only by their GUIDs
    QStringList guids;
    QHash<QString, QStringList> playingFiles;
    for (ZProgramItem *program : programs) {
        guids << program->guid();
        QStringList files;
        for (ZProgramFileItemBase *file :
             program->getFiles([](ZProgramFileItemBase *file) { return file->playState() == PS_PLAYING; }))
            files << file->guid();
        playingFiles.insert(program->guid(), files);
    }
    for (ZProgramItem *program : programs)
        program->setOpFlag(4);
    ZProgramManager::instance()->preeditReplaceAllFileCore();
    QHash<QString, bool> wasPlaying;
    for (const QString &guid : qAsConst(guids)) {
        if (ZProgramItem *program = findProgramItem(guid)) {
            program->setOpFlag(0);
            wasPlaying.insert(guid, program->getProgramInfo().runtime_bAutoPlay);
        }
    }

    const qint64 pauseClock = point.waitClock(2000, 1039, ownAgreedClock);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Program::PlayPause(guids, false, pauseClock)));
    for (const QString &guid : qAsConst(guids)) {
        if (ZProgramItem *program = findProgramItem(guid))
            program->setProgramPlaying(wasPlaying.value(guid));
    }

    const qint64 seekClock = point.waitClock(2000, 1051, ownAgreedClock);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Program::Seek(guids, m_position, seekClock)));
    point.advance(1053);
    if (hostLink()->connectionCount(0x1C) > 0)
        ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsSeeked, guids, 5000);

    const qint64 playClock = point.waitClock(2000, 1066, ownAgreedClock);
    for (const QString &guid : qAsConst(guids)) {
        if (!findProgramItem(guid))
            continue;
        const bool playing = wasPlaying.value(guid);
        const QStringList fileGuids = playingFiles.value(guid);
        if (!playing && fileGuids.isEmpty())
            continue;
        // Files removed while waiting are left out
        QList<ZProgramFileItemBase *> files;
        for (const QString &file : fileGuids) {
            if (auto *item = dynamic_cast<ZProgramFileItemBase *>(ZSafeObjectRegistry::instance()->find(file)))
                files.append(item);
        }
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new Program::PlayPauseEx(guid, true, playing, files, playClock)));
    }
}

} // namespace Preplan
} // namespace CmdImpl
