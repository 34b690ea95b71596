#include "actions/commands/cmdbasesetting.h"

#include "actions/commands/cmdfilelookup.h"
#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramofficefileitem.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
enum Bits : qint64 {
    Times = 0x1,
    PlayModeCount = 0x2,
    EndMode = 0x4,
    YCStretch = 0x8,
    Alpha = 0x10,
    KeepAspect = 0x20,
    ContinueProgress = 0x40,
    LostSignal = 0x100,
    Sound = 0x1000,
    OfficeOutput = 0x2000,
    ColourClip = 0x4000,
    Mirror = 0x8000,
    TimeCode = 0x10000,
};

// Pre-edit users of the item's shared engine object get their own first; the item may be gone after.
ZProgramFileItemBase *prepared(const ZCMD::ZObjectRef<ZProgramFileItemBase> &file)
{
    if (ZProgramFileItemBase *item = file)
        prepareForPreedit({item});
    return file;
}
} // namespace

BaseSetting::BaseSetting(const QString &fileGuid, qint64 bits, const st_ProgramFileInfoStru &record,
                         const QMap<int, bool> &extra)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_record(record), m_bits(bits), m_extra(extra)
{
    ZProgramFileItemBase *file = m_file;
    m_cloneId = file ? file->cloneID() : nullGuid();
    record.pack(m_recordPack);
    writeFields(*this);
}

BaseSetting::BaseSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
    if (m_recordPack.isValid())
        m_record.unpack(m_recordPack);
}

void BaseSetting::writeExtra(ZDataPack &pack, int position, const QMap<int, bool> &extra)
{
    ZDataPack entries = ZCMD::appendIndexedChild(pack, position);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        ZDataPack entry;
        entry.setValue(ZDataPack::indexedKey(0), it.key());
        entry.setValue(ZDataPack::indexedKey(1), it.value());
        entries.appendChild(entry);
    }
}

void BaseSetting::readExtra(const ZDataPack &pack, int position, QMap<int, bool> &extra)
{
    const ZDataPack entries = ZCMD::indexedChild(pack, position);
    if (!entries.isValid())
        return;
    for (const ZDataPack &entry : entries.children())
        extra.insert(entry.indexedValue(0).toInt(), entry.indexedValue(1).toBool());
}

void BaseSetting::applyTimes(ZProgramFileItemBase *file)
{
    if (m_record.enableTimeCut != file->isTimeCutEnabled()) {
        file->setTimeCutEnabled(m_record.enableTimeCut, false);
        return;
    }
    ZPlayProperty property = file->playProperty();
    const bool differs = property.cutStart != m_record.starttime || property.cutEnd != m_record.endtime
                         || property.length != m_record.playtime;
    property.cutStart = m_record.starttime;
    property.cutEnd = m_record.endtime;
    property.length = m_record.playtime;
    if (differs)
        file->setPlayProperty(property, true);
}

void BaseSetting::applyPlayMode(ZProgramFileItemBase *file)
{
    if (m_record.playMode != file->playMode())
        file->setPlayMode(m_record.playMode, false, true);
    if (m_record.playCount != file->playCount())
        file->setPlayCount(m_record.playCount, true);
    ZPlayProperty property = file->playProperty();
    if (m_record.playMode == 1 && m_record.playtime != property.length) {
        property.length = m_record.playtime;
        file->setPlayProperty(property, true);
    }
}

void BaseSetting::applyEndMode(ZProgramFileItemBase *file)
{
    file->setPlayMode(m_record.playMode, false, true);
    if (m_record.endMode != file->endMode())
        file->setEndMode(m_record.endMode, false, false, true);
    if (m_record.nextPlayResourceId != file->nextPlayResource())
        file->setNextPlayResource(m_record.nextPlayResourceId, false, true);
}

void BaseSetting::applyPicture(ZProgramFileItemBase *file)
{
    const st_ProgramFileInfoStru *record = file->fileInfo();
    if (m_bits & YCStretch) {
        if (m_record.enableYCStretch != record->enableYCStretch)
            file->setYCStretch(m_record.enableYCStretch, true);
    }
    if (m_bits & ColourClip) {
        VIDEO_PROPERTY property = file->videoProperty();
        property.brightness = m_record.fBright;
        property.contrast = m_record.fContrast;
        property.saturation = m_record.fSaturation;
        property.clipLeft = m_record.clipLeft;
        property.clipRight = m_record.clipRight;
        property.clipTop = m_record.clipUp;
        property.clipBottom = m_record.clipDown;
        file->storeColoursAndCrop(m_record);
        file->setVideoProperty(property);
    }
    if (m_bits & Mirror) {
        file->storeMirror(m_record.hMirror, m_record.vMirror);
        file->applyMirror();
    }
    if (m_bits & TimeCode) {
        file->storeTimeCodeSend(m_record.bTimeCodeSnd, m_record.llTimeCodeOffset);
        // The pre-plan keeps the mark: its programs are made from its stored packs when called
        // again or when the project opens
        ZProgramItem *program = file->program();
        if (ZPrePlanMediaItem *preplan = program ? program->fromPreplan() : nullptr)
            preplan->setFileTimeCode(record->guid, record->bTimeCodeSnd, record->llTimeCodeOffset);
        zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(TimeCode), false);
    }
    if (m_bits & Alpha) {
        if (m_record.startAlpha != record->startAlpha)
            file->setStartAlpha(m_record.startAlpha, true);
        if (!(m_record.fAlpha == record->fAlpha)) {
            VIDEO_PROPERTY property = file->videoProperty();
            property.alpha = m_record.fAlpha;
            file->setVideoProperty(property);
        }
    }
    if (m_bits & KeepAspect)
        file->setKeepAspect(m_record.keepAspect, true);
}

void BaseSetting::applySound(ZProgramFileItemBase *file)
{
    const st_ProgramFileInfoStru current = *file->fileInfo();
    if (m_record.soundCard != current.soundCard)
        file->setSoundCard(m_record.soundCard, true);
    if (m_record.soundChannelArray != current.soundChannelArray)
        file->setSoundChannels(m_record.soundChannelArray, true);
}

void BaseSetting::applyOffice(ZProgramFileItemBase *file)
{
    auto *office = dynamic_cast<ZProgramOfficeFileItem *>(file);
    if (!office)
        return;
    if (m_record.follow != office->follow())
        office->setFollow(m_record.follow, false);
    if (m_record.iOutPutPixSize != office->outputPixSize())
        office->setOutputPixSize(m_record.iOutPutPixSize);
    if (m_record.bOutputPage != office->isOutputPage())
        office->setOutputPage(m_record.bOutputPage);
}

void BaseSetting::redo()
{
    if (!m_file)
        return;
    ZProgramFileItemBase *file = nullptr;
    if ((m_bits & Times) && (file = prepared(m_file)))
        applyTimes(file);
    if ((m_bits & PlayModeCount) && (file = prepared(m_file)))
        applyPlayMode(file);
    if ((m_bits & EndMode) && (file = prepared(m_file)))
        applyEndMode(file);
    if ((file = m_file))
        applyPicture(file);
    if ((m_bits & ContinueProgress) && (file = prepared(m_file))) {
        if (m_record.continueProgress != file->fileInfo()->continueProgress)
            file->setContinueProgress(m_record.continueProgress, true);
    }
    // The lost-signal page sends this bit for "lostSigSrcState"
    if ((m_bits & LostSignal) && (file = m_file)) {
        if (m_record.lostSigSrcState != file->lostSignalState())
            file->setLostSignalState(m_record.lostSigSrcState, true);
    }
    if ((m_bits & Sound) && (file = prepared(m_file)))
        applySound(file);
    if ((m_bits & OfficeOutput) && (file = m_file))
        applyOffice(file);
}

} // namespace ProgramFile
} // namespace CmdImpl
