#include "model/show/zfileitemplaymodes.h"

#include <QPointer>

#include "base/core/ihostlink.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zfileitemshared_p.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zshowflowevents.h"

void ZFileItemPlayModes::runStateHandler(int state)
{
    const auto found = m_stateHandlers.constFind(state);
    if (found != m_stateHandlers.constEnd() && found.value())
        found.value()();
}

void ZFileItemPlayModes::setStateHandler(int state, const std::function<void()> &handler)
{
    if (handler)
        m_stateHandlers.insert(state, handler);
    else
        m_stateHandlers.remove(state);
}

qint64 ZFileItemPlayModes::playLength() const
{
    const st_ProgramFileInfoStru &r = m_shared.record();
    const qint64 duration = m_shared.mediaDuration();
    const qint64 base = r.enableTimeCut ? r.endtime - r.starttime : duration;
    switch (r.playMode) {
    case 1:
        return r.playtime;
    case 2:
        return base * r.playCount;
    default:
        return base;
    }
}

bool ZFileItemPlayModes::mayRunEndAction()
{
    IHostLink *network = hostLink();
    if (!network || !network->isValid())
        return true;
    return (network->role() & (4 | 8 | 16)) == 0 || network->connectionCount(10) == 0;
}

void ZFileItemPlayModes::runEndAction(int mode)
{
    ZProgramItem *owner = m_file.program();
    if (!owner)
        return;
    for (ZProgramFileItemBase *other : owner->getAllFiles(-1)) {
        if (other == &m_file)
            continue;
        if (mode == 2 || (other->renderRect() && other->isVisibleOnCanvas()))
            other->clearStateHandlers();
    }
    emit ZShowFlowEvents::instance()->endActionPreplanRequested(mode == 2, m_shared.record().nextPlayResourceId,
                                                                owner->isOutput());
}

void ZFileItemPlayModes::armEndHandler(int mode)
{
    // (the part lives as long as its item)
    QPointer<ZProgramFileItemBase> self(&m_file);
    setStateHandler(PS_PLAY_COMPLETE, [self, this, mode] {
        if (self && mayRunEndAction())
            runEndAction(mode);
    });
}

void ZFileItemPlayModes::takeFromRecord()
{
    const st_ProgramFileInfoStru &r = m_shared.record();
    ZPlayProperty p = m_shared.playProperty();
    p.offset = r.offsettime;
    p.cutStart = r.starttime;
    p.cutEnd = r.endtime;
    p.cutEnabled = r.enableTimeCut ? 1 : 0;
    p.loop = r.loop ? 1 : 0;
    p.playMode = r.playMode;
    p.playCount = r.playCount;
    p.length = r.playMode == 2 && r.enableTimeCut ? r.endtime - r.starttime : r.playtime;
    const bool holds = r.endMode == 0 || r.endMode == 1;
    const bool jumps = r.endMode == 2 || r.endMode == 3;
    if (holds)
        p.holdAtEnd = r.endMode;
    else if (jumps)
        p.holdAtEnd = 1;
    m_shared.keepPlayProperty(p);
    if (holds)
        clearStateHandlers();
    else if (jumps)
        armEndHandler(r.endMode);
}

void ZFileItemPlayModes::setEndMode(int mode, bool force, bool exclusiveInProgram, bool notify)
{
    if (!force && mode == m_shared.record().endMode)
        return;
    m_shared.storeEndMode(mode);
    ZProgramItem *owner = m_file.program();
    if (mode == 0 || mode == 1) {
        ZPlayProperty property = m_shared.playProperty();
        property.holdAtEnd = mode;
        m_file.setPlayProperty(property, true);
        clearStateHandlers();
    } else if (mode == 2 || mode == 3) {
        ZPlayProperty property = m_shared.playProperty();
        property.holdAtEnd = 1;
        m_file.setPlayProperty(property, true);
        armEndHandler(mode);
        if (exclusiveInProgram && owner) {
            const QString clone = m_file.cloneID();
            for (ZProgramFileItemBase *other : owner->getAllFiles(-1)) {
                if (other == &m_file || (clone != File::NullCloneId && other->cloneID() == clone))
                    continue;
                if (other->endMode() != 2 && other->endMode() != 3)
                    continue;
                other->clearStateHandlers();
                other->storeJumpTarget(QString());
                other->setPlayMode(0, false, true);
                other->setEndMode(4, false, false, true);
            }
        }
    }
    m_file.refreshFrameFlags();
    if (notify)
        m_file.syncClones(File::CloneEndMode);
    m_shared.sendChange(File::ChangeEndMode);
}

void ZFileItemPlayModes::setPlayMode(int mode, bool force, bool sync)
{
    if (!force && mode == m_shared.record().playMode)
        return;
    const bool playlist = (m_shared.record().type & MT_Playlist) != 0;
    switch (mode) {
    case 3:
        m_file.setEndMode(2, false, false, true);
        mode = playlist ? 2 : 1;
        break;
    case 4:
        m_file.setEndMode(3, false, false, true);
        mode = playlist ? 2 : 1;
        break;
    case 5:
        m_file.setEndMode(0, false, false, true);
        mode = 1;
        break;
    case 6:
        m_file.setEndMode(0, false, false, true);
        mode = 2;
        break;
    default:
        break;
    }
    m_shared.storePlayMode(mode);
    m_file.setLoop(mode == 0);
    ZPlayProperty property = m_shared.playProperty();
    property.playMode = mode;
    const qint64 duration = m_shared.mediaDuration();
    if (mode == 0) {
        if (dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_shared.media()) || m_shared.record().type == MT_Picture) {
            property.length = duration;
        } else {
            property.length = -1;
            m_shared.storePlayTime(duration);
        }
        m_shared.storeNextResource(QString());
    } else if (mode == 1 && !force) {
        property.length = duration;
        m_shared.storePlayTime(duration);
    } else if (mode == 2 && !force && m_shared.record().enableTimeCut) {
        property.length = property.cutEnd - property.cutStart;
        property.playCount = 1;
    }
    m_file.setPlayProperty(property, sync);
    m_shared.sendChange(File::ChangePlayMode);
}

void ZFileItemPlayModes::setPlayCount(int count, bool sync)
{
    if (m_shared.record().playMode != 2 || count == m_shared.record().playCount)
        return;
    m_shared.storePlayCount(count);
    m_file.setPlayProperty(m_shared.playProperty(), sync);
}

bool ZFileItemPlayModes::setTimeCutEnabled(bool enabled, bool force)
{
    const qint64 duration = m_shared.mediaDuration();
    const ZPlayProperty &play = m_shared.playProperty();
    if (play.cutStart == 0 && play.cutEnd == 0 && enabled)
        m_shared.storeCutEnd(duration);
    if (!force && enabled == m_shared.record().enableTimeCut)
        return false;
    m_shared.storeTimeCut(enabled);
    if (m_shared.record().playMode == 2) {
        if (enabled)
            m_shared.storePlayLength(play.cutEnd - play.cutStart);
        else
            m_shared.storePlayLength(dynamic_cast<ZCoreSingleCoreMediaItemBase *>(m_shared.media()) ? duration : -1);
    }
    return m_file.setPlayProperty(play, true);
}

void ZFileItemPlayModes::setNextPlayResource(const QString &id, bool force, bool sync)
{
    if (!force && id == m_shared.record().nextPlayResourceId)
        return;
    m_shared.storeNextResource(id);
    if (sync)
        m_file.syncClones(File::CloneNextResource);
    m_file.setEndMode(m_shared.record().endMode, true, false, true);
    m_shared.sendChange(File::ChangeEndMode);
}

void ZFileItemPlayModes::setContinueProgress(bool enabled, bool sync)
{
    m_shared.storeContinueProgress(enabled);
    if (sync)
        m_file.syncClones(File::CloneContinueProgress);
    m_shared.sendChange(File::ChangeContinueProgress);
}

void ZFileItemPlayModes::setLostSignalState(int state, bool sync)
{
    m_shared.storeLostSignalState(state);
    if (sync)
        m_file.syncClones(File::CloneLostSignal);
    m_shared.sendChange(File::ChangeLostSignal);
}
