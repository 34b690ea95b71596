#pragma once

// Private to the program file item: included by zprogramfileitembase.cpp, the parts' zfileitem*.cpp
// and zfileitemshared.cpp alone, never by a header. Others reach the item through its public members.

#include <QBitArray>
#include <QSharedPointer>
#include <QString>

#include "engine/core/reelboxtypes.h"
#include "model/media/zplayproperty.h"
#include "model/show/st_programfileinfostru.h"

class IZorvaneMedia;
class ZBinder;
class ZMediaItemBase;
class ZProgramFileItemBase;

// What the parts of a program file item share, held by the item and handed to each part it makes:
// the settings record, the media item it places, the engine object it plays through, the play and
// video properties as last stored and the play state last taken. The parts read it through the
// accessors and change it through the named steps below; each step stores alone: nothing is handed
// to the rectangle or the engine, synchronised to clones or announced. Main thread.
class ZFileItemShared
{
public:
    // A fresh record for the media (its kind, resource, name, size, aspect and length) with the
    // item's defaults (audio on, loop, play once, end mode 4), and the play property they give.
    ZFileItemShared(ZProgramFileItemBase &owner, const QString &guid, ZMediaItemBase *media);
    ZFileItemShared(const ZFileItemShared &) = delete;
    ZFileItemShared &operator=(const ZFileItemShared &) = delete;

    // Posts the item's change message (ProgramFileChanged) with the change flags.
    void sendChange(qint64 flags) const { postChange(&m_item, flags); }
    static void postChange(ZProgramFileItemBase *file, qint64 flags);
    // Whether the file's program is shown on the outputs, or is the pre-edit program.
    static bool inOutputProgram(const ZProgramFileItemBase &file);
    static bool inPreeditProgram(const ZProgramFileItemBase &file);

    // What the parts read.
    const st_ProgramFileInfoStru &record() const { return *m_record; }
    ZMediaItemBase *media() const { return m_media; }
    // The media's length, ms; 0 without a media item.
    qint64 mediaDuration() const;
    IZorvaneMedia *core() const { return m_core; }
    const ZPlayProperty &playProperty() const { return m_playProperty; }
    const VIDEO_PROPERTY &videoProperty() const { return m_videoProperty; }
    int playState() const { return m_playState; }
    // The record as the item hands it out (fileInfo()).
    st_ProgramFileInfoStru *recordData() const { return m_record.data(); }
    // A handle on the record's effect list: the node the item's pack is saved with.
    ZDataPack effectList() const { return m_record->Effects; }

    // The record's packed fields bound to the binder's pack (the record outlives the binder).
    void bindRecord(ZBinder &binder);
    void setCore(IZorvaneMedia *core) { m_core = core; }
    void storePlayState(int state) { m_playState = state; }

    // The play property alone, or with its offset, cut, length (when positive), loop, time cut,
    // play mode and count copied into the record.
    void keepPlayProperty(const ZPlayProperty &property) { m_playProperty = property; }
    void storePlayProperty(const ZPlayProperty &property);
    // One value of the play property alone (the record keeps its own).
    void storePlayLength(qint64 length) { m_playProperty.length = length; }
    void storeCutEnd(qint64 end) { m_playProperty.cutEnd = end; }
    // The video property alone, its opacity alone, or the property with its opacity in the record.
    void keepVideoAlpha(float alpha) { m_videoProperty.alpha = alpha; }
    void storeVideoProperty(const VIDEO_PROPERTY &property);

    // The record and the play property together.
    void storeLoop(bool loop)
    {
        m_record->loop = loop;
        m_playProperty.loop = loop ? 1 : 0;
    }
    void storePlayCount(int count)
    {
        m_playProperty.playCount = count;
        m_record->playCount = count;
    }
    void storeTimeCut(bool enabled)
    {
        m_playProperty.cutEnabled = enabled ? 1 : 0;
        m_record->enableTimeCut = enabled;
    }
    // The source's start, end, length and offset into both; its loop, time cut and play count
    // into the record.
    void storeTimesOf(const st_ProgramFileInfoStru &source);

    // The record and the video property take the source's crop (scaled to this record's size),
    // crop mode, stretch, mirror and colours.
    void takeCropOf(const st_ProgramFileInfoStru &source);
    // The record becomes the source, keeping the item's GUID, its size and its effect list node,
    // which takes copies of the source's effects.
    void takeRecord(const st_ProgramFileInfoStru &source);

    // Fields of the record.
    void storeName(const QString &name) { m_record->name = name; }
    void storeCloneId(const QString &id) { m_record->cloneID = id; }
    void storeLayerIndex(int index) { m_record->layerIndex = index; }
    void storeSourceSize(int width, int height)
    {
        m_record->width = width;
        m_record->height = height;
    }
    void storePlace(const PointRect &position, float angle)
    {
        m_record->position = position;
        m_record->angle = angle;
    }
    void storeTransparent(bool transparent) { m_record->transparent = transparent; }
    void storeKeepAspect(bool keep) { m_record->keepAspect = keep; }
    void storeAudioEnabled(bool enabled) { m_record->enableaudio = enabled; }
    void storeLocked(bool locked) { m_record->locked = locked; }
    void storeStartAlpha(bool enabled) { m_record->startAlpha = enabled; }
    void storeYCStretch(bool stretch) { m_record->enableYCStretch = stretch; }
    void storeIndependentPlay(bool independent) { m_record->bIndependentPlay = independent; }
    void storeEndMode(int mode) { m_record->endMode = mode; }
    void storePlayMode(int mode) { m_record->playMode = mode; }
    void storePlayTime(qint64 time) { m_record->playtime = time; }
    void storeNextResource(const QString &id) { m_record->nextPlayResourceId = id; }
    void storeContinueProgress(bool enabled) { m_record->continueProgress = enabled; }
    void storeLostSignalState(int state) { m_record->lostSigSrcState = state; }
    void storeSoundCard(int card) { m_record->soundCard = card; }
    void storeSoundChannels(const QBitArray &bits) { m_record->soundChannelArray = bits; }
    void storeVolume(float volume) { m_record->iVolume = volume; }
    void storeMirror(bool horizontal, bool vertical)
    {
        m_record->hMirror = horizontal;
        m_record->vMirror = vertical;
    }
    void storeClipMode(int mode, bool stretch)
    {
        m_record->clipMode = mode;
        m_record->clipStretch = stretch;
    }
    void storeMask(const st_CoverMaskStru &mask) { m_record->mask = mask; }
    // The pack becomes the record's effect list (one node, not a copy).
    void storeEffectList(const ZDataPack &effects) { static_cast<ZDataPack &>(m_record->Effects) = effects; }
    // The run-time fields: whether it plays, and where.
    void storeRuntime(bool playing, qint64 position)
    {
        m_record->runtime_autoPlay = playing;
        m_record->runtime_llCurPos = position;
    }

private:
    ZProgramFileItemBase &m_item;
    QSharedPointer<st_ProgramFileInfoStru> m_record;
    ZMediaItemBase *m_media = nullptr;
    IZorvaneMedia *m_core = nullptr;
    ZPlayProperty m_playProperty;
    VIDEO_PROPERTY m_videoProperty{};
    int m_playState = 0;
};
