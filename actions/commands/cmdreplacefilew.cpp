#include "actions/commands/cmdreplacefilew.h"

#include <QPointer>

#include "actions/commands/cmdbatchreplacebegin.h"
#include "actions/commands/cmdbatchreplaceend.h"
#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdtoolentry.h"
#include "actions/commands/cmdprogramfileplaypause.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmessages.h"
#include "base/core/zpacktextforms.h"
#include "base/common/znetpointer.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zshowengine.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "model/show/zswitchdetector.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediakindinfo.h"

namespace CmdImpl {
namespace UserCommand {

namespace {
// PowerPoint, Word, PDF and Excel clones show their own pages of one document.
int documentKinds()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::Document);
}

constexpr int PausedForSwitch = 3;
constexpr int Playing = 9;

qint64 clockNow()
{
    return ZShowEngine::correctClock(2);
}

// Damaged bytes leave the map untouched (false).
template <typename Map>
bool readReplaceMap(const QByteArray &bytes, Map &map)
{
    Map read;
    if (!ZPackTextForms::streamedFromBytes(bytes, read))
        return false;
    map = read;
    return true;
}

bool isPreeditMain(ZProgramItem *program)
{
    ZStageItem *stage = StageManagerGetter() ? StageManagerGetter()->findStage(ZStageIds::PreeditStage) : nullptr;
    return stage && program && stage->mainProgram() == program;
}
} // namespace

ReplaceFileW::ReplaceFileW(const QStringList &fileGuids, const QString &mediaGuid,
                           const QMap<QString, QString> &newGuidByOld, bool withClones, bool independent)
    : m_files(fileGuids), m_media(mediaGuid), m_instanceGuid(ZSafeObjectRegistry::createGuid()),
      m_withClones(withClones), m_independent(independent), m_newGuids(newGuidByOld)
{
    writeFields(*this);
}

ReplaceFileW::ReplaceFileW(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void ReplaceFileW::collectReplaceTargets(QStringList &fileGuids, QMap<QString, QString> &newGuidByOld, bool withClones)
{
    QList<ZProgramFileItemBase *> items;
    for (const QString &guid : qAsConst(fileGuids)) {
        if (ZProgramFileItemBase *file = findFileItem(guid))
            items << file;
    }
    for (ZProgramFileItemBase *file : qAsConst(items)) {
        if (!newGuidByOld.contains(file->guid()))
            newGuidByOld.insert(file->guid(), ZSafeObjectRegistry::createGuid());
        ZMediaItemBase *media = file->mediaItem();
        if (!withClones || !media || file->cloneID() == ZProgramFileItemBase::NullCloneId)
            continue;
        QList<ZCoreMediaUser *> users;
        media->allCoreUsers(users);
        for (ZCoreMediaUser *user : users) {
            auto *other = dynamic_cast<ZProgramFileItemBase *>(user);
            if (!other || other == file || other->program() != file->program() || other->cloneID() != file->cloneID())
                continue;
            if (other->coreObj() != file->coreObj() && !(other->mediaType() & documentKinds()))
                continue;
            if (!newGuidByOld.contains(other->guid()))
                newGuidByOld.insert(other->guid(), ZSafeObjectRegistry::createGuid());
            if (!fileGuids.contains(other->guid()))
                fileGuids << other->guid();
        }
    }
}

bool ReplaceFileW::canExecute()
{
    return ZSwitchDetector::instance()->canSwitch() && ZCMD::ZCommandAction::canExecute();
}

void ReplaceFileW::redo()
{
    ZNetPointer point(QString::fromLatin1(ZSyncKey::ReplaceFileW) + m_media);
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    // A tool entrance places the item it makes, under the builder's GUID on every host
    const QPointer<ZMediaItemBase> placed =
        mediaToPlace(dynamic_cast<ZMediaItemBase *>(registry->find(m_media)), m_instanceGuid);
    if (!placed)
        return;
    if (m_files.isEmpty() || ZReadyWait::syncRequestOnMain(ZReadyWait::SwitchAllowed, {}, 5000))
        return;
    collectReplaceTargets(m_files, m_newGuids, m_withClones);
    // Every host takes the agreed new GUIDs; damaged bytes leave this host's own map
    const QByteArray agreedGuids =
        point.wait(8000, 886, [this] { return ZPackTextForms::streamedToBytes(m_newGuids); }).toByteArray();
    readReplaceMap(agreedGuids, m_newGuids);

    ZMediaItemBase *media = placed.data();
    QList<ZProgramFileItemBase *> items;
    for (const QString &guid : qAsConst(m_files)) {
        if (ZProgramFileItemBase *file = findFileItem(guid))
            items << file;
    }
    if (m_newGuids.isEmpty() || !media || items.isEmpty())
        return;
    QList<st_FileReplaceMapStru> records;
    QMap<QString, int> states;
    QStringList oldGuids;
    ZProgramItem *program = items.first()->program();
    for (ZProgramFileItemBase *file : qAsConst(items)) {
        if (!registry->isAlive(file) || !registry->isAlive(media))
            return;
        const int state = file->playState() == PausedForSwitch ? file->pendingPlayState() : file->playState();
        const QString newId = m_newGuids.value(file->guid(), ZSafeObjectRegistry::createGuid());
        records.append({file->guid(), newId, file->layer() ? file->layer()->guid() : QString(),
                        file->fileInfo()->position});
        states.insert(newId, state);
        oldGuids << file->guid();
    }
    point.advance(962);
    auto begin = QSharedPointer<ProgramFile::BatchReplaceBegin>::create(records, media, true, false, m_withClones,
                                                                       m_independent);
    ZCMD::executeCommand(begin);
    QStringList newGuids;
    for (ZProgramFileItemBase *made : begin->results())
        newGuids << made->guid();
    point.advance(974);
    if (program)
        ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {program->guid()}, 5000);

    // The hosts agree on the states of the new items and on the clock
    const QByteArray agreedStart = point.wait(10000, 991, [&states] {
        ZDataPack start;
        start.setValue(ZDataPack::indexedKey(0), ZPackTextForms::streamedToBytes(states));
        start.setValue(ZDataPack::indexedKey(1), clockNow());
        return start.toByteArray();
    }).toByteArray();
    QMap<QString, int> agreedStates = states;
    qint64 clock = 0;
    bool read = false;
    const ZDataPack start = ZDataPack::fromByteArray(agreedStart, &read);
    if (read && start.contains(ZDataPack::indexedKey(1))
        && readReplaceMap(start.indexedValue(0).toByteArray(), agreedStates)) {
        clock = start.indexedValue(1).toLongLong();
    } else {
        agreedStates = states;
        clock = clockNow();
    }
    for (const QString &guid : qAsConst(newGuids)) {
        ZProgramFileItemBase *made = findFileItem(guid);
        if (!made)
            continue;
        if (made->playState() == PausedForSwitch)
            made->setPendingPlayState(states.value(guid, 0));
        const bool play = agreedStates.value(guid, 0) == Playing && !isPreeditMain(program);
        ZCMD::executeCommand(QSharedPointer<ProgramFile::PlayPause>::create(guid, play, clock));
    }
    const qint64 switchTime = point.waitClock(5000, 1030, clockNow);
    ZCMD::executeCommand(QSharedPointer<ProgramFile::BatchReplaceEnd>::create(oldGuids, newGuids, switchTime, false));
    zmsg::post<ZMsg::CanvasUpdated>(nullptr, ZProgramManager::instance()->currentProgram(), false);
}

} // namespace UserCommand
} // namespace CmdImpl
