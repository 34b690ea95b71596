#pragma once

#include <QBitArray>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <functional>
#include <memory>

#include "model/effects/irenderrectfile.h"
#include "engine/core/reelboxtypes.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zbinder.h"
#include "model/effects/zrendereffectobj.h"
#include "model/media/zcoremediauser.h"
#include "model/show/zexpiredobject.h"
#include "model/media/zplayproperty.h"
#include "model/media/zrenderrectowner.h"
#include "model/show/zfileitemcopies.h"
#include "model/show/zfileitemcores.h"
#include "model/show/zfileitemeffects.h"
#include "model/show/zfileitemplayback.h"
#include "model/show/zfileitemplaymodes.h"
#include "model/show/zfileitemsound.h"

class IZorvaneMedia;
class IZorvaneRenderItem;
class ZMediaItemBase;
class ZRenderEffectObj;
class ZProgramItem;
class ZProgramLayerItem;
class ZRenderRectBase;
class ZStageItem;
class ZTimeEffect;
class ZFileItemShared;

// One placement of a media item on a layer of a program: its settings record bound to the "file"
// pack, the engine media object it plays through (usually shared with other placements), its render
// rectangle on the program canvas, and the play state the engine reports. Its work is done by the
// parts it owns: play control (ZFileItemPlayback), play and end modes (ZFileItemPlayModes), sound
// (ZFileItemSound), effects (ZFileItemEffects), copies and clones (ZFileItemCopies) and the engine
// object it shares (ZFileItemCores). Each part keeps the fields it alone uses; what several use
// the item holds privately (ZFileItemShared, zfileitemshared_p.h) and hands to them. Main thread.
class ZV_EXPORT ZProgramFileItemBase : public QObject,
                                       public ZExpiredObject,
                                       public ZRenderRectOwner,
                                       public ZCoreMediaUser,
                                       public IRenderRectFile
{
    Q_OBJECT

public:
    // Change flags of message 1274.
    enum ChangeFlag : qint64 {
        ChangePlayMode = 2,
        ChangeEndMode = 4,
        ChangeYCStretch = 8,
        ChangeVideo = 16,
        ChangeContinueProgress = 64,
        ChangeLostSignal = 256,
        ChangeLock = 1024,
        ChangePlayProperty = 2048,
        ChangeAudio = 4096,
        ChangeOfficePage = 8192,
        ChangeMirror = 0x8000,
        ChangeNotify = 0x10000,
        ChangeWholeRecord = qint64(1) << 51,
    };
    static const QString NullCloneId;
    // The media's sound channels; 0 without a media item.
    static int mediaChannelsOf(const ZMediaItemBase *media) { return ZFileItemSound::mediaChannelsOf(media); }

    ZProgramFileItemBase(const QString &guid, ZMediaItemBase *media);
    ~ZProgramFileItemBase() override;

    // Pulls the engine object's play state; play state 3 without an engine object.
    virtual void refreshPlayState() { m_playback.refreshPlayState(); }
    // First-open steps.
    virtual void onCoreOpened() { m_playback.onCoreOpened(); }
    IZorvaneMedia *coreObj() const override;
    virtual ZProgramLayerItem *layer() const;
    virtual ZProgramItem *program() const;
    virtual ZRenderRectBase *renderRect() const;
    virtual ZStageItem *renderStage() const;
    virtual QString cloneID() const;
    virtual void setCloneID(const QString &id);
    // False without an engine object that can play (nothing happens then).
    virtual bool play(qint64 clock) { return m_playback.play(clock); }
    virtual bool pause(qint64 clock) { return m_playback.pause(clock); }
    // Seek done is cleared while the seek runs and set again when the engine refuses it.
    virtual bool seek(qint64 position, qint64 clock) { return m_playback.seek(position, clock); }
    virtual bool isLoaded() const { return m_playback.isLoaded(); }
    virtual bool isSeekDone() const { return m_playback.isSeekDone(); }
    // True when the engine answered a position.
    virtual bool readPosition(qint64 &position) const { return m_playback.readPosition(position); }
    // Closes the engine object and lets the media item open it again; true when it opened.
    virtual bool reopen() { return m_playback.reopen(); }
    // Binds the record to the pack; the pack's "Effects" child (made when it has none) becomes
    // the record's effect list, so effects placed and changed later are saved with the pack.
    virtual void bind(const ZDataPack &pack);
    // Places the effects the bound pack stores on the rectangle (a file read from a saved show);
    // a kind the catalogue does not hold is left out. Main thread.
    void placeStoredEffects() { m_effects.placeStoredEffects(); }
    // The record, read-only: it changes through the setters and the named steps below.
    const st_ProgramFileInfoStru *fileInfo() const;
    // Named steps that change the record alone (the rectangle, the engine object and the clones
    // are the caller's): the place and turn, the place keeping the turn, the crop mode and
    // stretch, the keep-aspect and transparent flags, the start on the program's time line (ms), the cover mask,
    // the resource an end mode jumps to, a document's start page and whether it is specified.
    void storePlace(const PointRect &position, float angle);
    void storePosition(const PointRect &position);
    void storeClipMode(int mode, bool stretch);
    void storeKeepAspect(bool keep);
    void storeTransparent(bool transparent);
    void storeOffsetTime(qint64 offset);
    void storeCoverMask(const st_CoverMaskStru &mask);
    void storeJumpTarget(const QString &resourceId);
    void storeStartPage(int page, bool specified);
    // The colours (brightness, contrast, saturation), the four crops, the crop mode and stretch
    // of the source record; both mirrors; the time code sent and its offset (ms).
    void storeColoursAndCrop(const st_ProgramFileInfoStru &source);
    void storeMirror(bool horizontal, bool vertical);
    void storeTimeCodeSend(bool send, qint64 offset);
    virtual int mediaType() const;
    virtual bool isAudioEnabled() const;
    virtual bool isKeepAspect() const;
    virtual bool isTransparent() const;
    virtual void setTransparent(bool transparent, bool sync);
    virtual void setKeepAspect(bool keep, bool sync);
    virtual bool setAudioEnabled(bool enabled, bool sync);
    virtual void setLoop(bool loop);
    virtual bool setLocked(bool locked, bool sync);
    virtual bool setStartAlpha(bool enabled, bool sync);
    virtual bool setYCStretch(bool stretch, bool sync);
    virtual bool setVolume(int volume, bool sync) { return m_sound.setVolume(volume, sync); }
    virtual void setName(const QString &name);
    virtual void setPlayState(int state) { m_playback.setPlayState(state); }
    // Stores the property, copies it into the record and hands it to the render rectangle; false
    // without a rectangle.
    virtual bool setPlayProperty(const ZPlayProperty &property, bool sync);
    virtual ZPlayProperty playProperty() const;
    // Needs the render rectangle: false and nothing stored without one.
    virtual bool setVideoProperty(const VIDEO_PROPERTY &property);
    VIDEO_PROPERTY videoProperty() const override;
    // What the rectangles read of the record.
    QObject *rectFileObject() override { return this; }
    float recordVolume() const override { return fileInfo()->iVolume; }
    float recordAlpha() const override { return fileInfo()->fAlpha; }
    st_CoverMaskStru &coverMask() override { return changedRecord().mask; }
    virtual void applyMirror();
    virtual void notifyChanged();
    virtual bool applyEngineVolume(int *volume) { return m_sound.applyEngineVolume(volume); }
    virtual int volume() const { return m_sound.volume(); }
    virtual void setIndependentPlay(bool independent);
    // The length the file plays on the time line by its play mode, ms.
    virtual qint64 playLength() const { return m_modes.playLength(); }
    virtual qint64 currentPosition() const { return m_playback.currentPosition(); }
    virtual void refreshLabel();
    // 0 decodes fully; 1 and 2 are the reduced modes of canvases that no output shows.
    virtual int previewModeFor(const PointRect &corners) const { return m_cores.previewModeFor(corners); }
    virtual int previewMode() const { return m_cores.previewMode(); }

    bool addRenderRect(ZRenderRectBase *rect) override;
    bool removeRenderRect(ZRenderRectBase *rect) override;
    IZorvaneMedia *attachCore(ZCoreMediaCreator *media, IZorvaneMedia *core, int previewMode) override;
    IZorvaneMedia *createCore(ZCoreMediaCreator *media, int previewMode) override;
    void releaseCore(ZCoreMediaCreator *media, IZorvaneMedia *core) override;
    void releaseAllCores() override;
    void onCreatorNotify(IZorvaneMedia *core, int *state) override;

    ZMediaItemBase *mediaItem() const;
    ZDataPack pack() const { return m_binder.pack(); }
    ZBinder &binder() { return m_binder; }
    // The item's time effects, made on first use and owned by the item. Main thread.
    ZTimeEffect *timeEffect();

    // Joins a layer (the pack becomes the layer pack's last child) or leaves it (null).
    void setLayer(ZProgramLayerItem *layer);

    int playState() const;
    bool isLocked() const;
    int endMode() const;
    int playMode() const;
    int playCount() const;
    bool isTimeCutEnabled() const;
    bool isIndependentPlay() const;
    int lostSignalState() const;
    QString nextPlayResource() const;
    int soundCard() const;
    QBitArray soundChannels() const;
    int lotteryDisplayMode() const;
    int pendingPlayState() const { return m_pendingPlayState; }
    void setPendingPlayState(int state) { m_pendingPlayState = state; }
    // The low 32 bits of the offset on the program's time line.
    int offsetTime() const;
    void setSourceSize(int width, int height);
    bool setRenderRectVisible(bool visible);
    bool isClosing() const { return m_playback.isClosing(); }
    // Marks the item closing while its engine object closes to open again (reopen): no end-of-play
    // handler runs until it reports opened.
    void setClosing(bool closing) { m_playback.setClosing(closing); }
    bool hasOpenedOnce() const { return m_playback.hasOpenedOnce(); }
    // Whether its media's size has reached the file once (a later size may re-lay its rectangles).
    bool isAlreadySized() const { return m_alreadySized; }
    void setAlreadySized(bool sized) { m_alreadySized = sized; }
    ZProgramFileItemBase *programFile() override { return this; }
    // The rectangles take the media's size; a file sized before re-lays them at it (refit); the
    // record takes it too.
    void followMediaSize(int width, int height, bool refit) override;
    // The file takes the media's name.
    void followMediaName(const QString &name) override { setName(name); }
    bool isSyncEnabled() const { return m_copies.isSyncEnabled(); }
    void setSyncEnabled(bool enabled) { m_copies.setSyncEnabled(enabled); }

    PointRect destinationRect() const;
    bool isVisibleOnCanvas() const;
    IZorvaneRenderItem *renderItem() const;
    int indexInProgram() const;
    // Whether the time (the program's progress when negative) lies in the file's span on the time line.
    bool isTimeInSpan(qint64 time) const;
    // Writes the playing flag and position into the record's run-time fields.
    void storeRuntimeState() { m_playback.storeRuntimeState(); }
    void refreshFrameVisibility(qint64 time);
    void refreshFrameFlags();

    // Clone flags of syncClones.
    enum CloneFlag : int {
        CloneLock = 2,
        CloneAudio = 4,
        CloneKeepAspect = 8,
        CloneVolume = 0x10,
        ClonePlayProperty = 0x20,
        CloneEndMode = 0x40,
        ClonePlayMode = 0x80,
        CloneNextResource = 0x100,
        CloneStartAlpha = 0x200,
        ClonePlayCount = 0x400,
        CloneContinueProgress = 0x4000,
        CloneYCStretch = 0x8000,
        CloneLostSignal = 0x10000,
        CloneTransparent = 0x40000,
        CloneSoundCard = 0x80000,
        CloneChannels = 0x100000,
    };
    // End modes: 0 stop, 1 hold the last frame, 2 next pre-plan, 3 the named pre-plan, 4 loop.
    virtual void setEndMode(int mode, bool force, bool exclusiveInProgram, bool notify)
    {
        m_modes.setEndMode(mode, force, exclusiveInProgram, notify);
    }
    // Play modes 0 loop, 1 fixed length, 2 play count; 3 to 6 also set an end mode.
    virtual void setPlayMode(int mode, bool force, bool sync) { m_modes.setPlayMode(mode, force, sync); }
    virtual void setPlayCount(int count, bool sync) { m_modes.setPlayCount(count, sync); }
    virtual bool setTimeCutEnabled(bool enabled, bool force) { return m_modes.setTimeCutEnabled(enabled, force); }
    virtual void setNextPlayResource(const QString &id, bool force, bool sync)
    {
        m_modes.setNextPlayResource(id, force, sync);
    }
    virtual void setContinueProgress(bool enabled, bool sync) { m_modes.setContinueProgress(enabled, sync); }
    virtual void setLostSignalState(int state, bool sync) { m_modes.setLostSignalState(state, sync); }
    // Takes crop (scaled to this file's size), crop mode, stretch, mirror and colours of the record.
    virtual void applyCropFrom(const st_ProgramFileInfoStru &record) { m_copies.applyCropFrom(record); }
    // Copies the flagged settings to the clones of this file on the same engine object.
    virtual void syncClones(int flags) { m_copies.syncClones(flags); }
    // Chooses the output card and resets the channel matrix to channel i -> card channel i.
    virtual void setSoundCard(int card, bool sync) { m_sound.setSoundCard(card, sync); }
    // Takes a media-channel x card-channel matrix, fitted to the card without defaults.
    virtual void setSoundChannels(const QBitArray &bits, bool sync) { m_sound.setSoundChannels(bits, sync); }
    // The stored matrix fitted to the card; empty rows get their diagonal bit with defaults.
    QBitArray channelMaskFor(int card, bool defaults) const { return m_sound.channelMaskFor(card, defaults); }
    // Another item's matrix of the given rows (-1: use the stored row width) fitted to this media and the card.
    QBitArray fitChannelMatrix(int card, const QBitArray &matrix, int rows, bool defaults) const
    {
        return m_sound.fitChannelMatrix(card, matrix, rows, defaults);
    }
    // Switches this file's audio off when "AudioMode" is single audio and another file of the
    // program already has audio on (clones of that file keep theirs).
    void applySingleAudioRule(ZProgramFileItemBase *reference) { m_sound.applySingleAudioRule(reference); }
    // A new placement from the pack sharing this item's engine object, in the layer (or this item's
    // layer), with this item's settings; clone group "invalid" joins (or starts) this item's group.
    ZProgramFileItemBase *clone(const ZDataPack &pack, ZProgramLayerItem *layer, bool add, const QString &cloneGroup)
    {
        return m_copies.clone(pack, layer, add, cloneGroup);
    }
    // Applies a whole record through the setters; with times the play property takes the record's
    // times through the render rectangle.
    virtual void applyFileInfo(const st_ProgramFileInfoStru &record, bool withTimes)
    {
        m_copies.applyFileInfo(record, withTimes);
    }
    // Hands the record the item was placed with to what plays it: the rectangle takes the look
    // (opacity, colour, clip, mirror), the lock, keep aspect and transparent, the alpha channel and
    // Y/C stretch, and the stored effects; the engine object takes the volume (not in a pre-edit
    // program) and the audio on or off. The one road of every file placed from a record: a drop,
    // a reopened show, a pre-plan called onto a stage, the pre-edit put on the output. Run once,
    // after the item stands in its layer.
    virtual void applyPlacedRecord() { m_copies.applyPlacedRecord(); }
    // The record's volume on the engine object, whatever the item took as applied before.
    void applyRecordVolume() { m_sound.applyRecordVolume(); }
    // A new item replacing the source takes over its settings (x: single replacement flag,
    // y: several flag, z: independent play).
    void copySettingsFrom(ZProgramFileItemBase *source, bool x, bool y, bool z)
    {
        m_copies.copySettingsFrom(source, x, y, z);
    }
    // Render effects. Each change is announced on ZShowFlowEvents; the effect flow runs its
    // command, so it is undoable and forwarded. Callers above the show call the flow itself.
    void addEffectToFile(int type, const QList<QPair<QString, QVariant>> &values)
    {
        m_effects.addEffectToFile(type, values);
    }
    // The "effect" pack of the type with the values (the catalogue's own keys left out); a null
    // pack for a type the catalogue does not name.
    static ZDataPack effectPackOf(int type, const QList<QPair<QString, QVariant>> &values)
    {
        return ZFileItemEffects::effectPackOf(type, values);
    }
    // Adds a ready "effect" pack; nothing for a type the catalogue does not hold.
    void addEffectFromPack(const ZDataPack &effect) { m_effects.addEffectFromPack(effect); }
    // Removes, switches, line-edits or changes the parameters of the effect of the type.
    void removeFileEffect(int type) { m_effects.removeFileEffect(type); }
    void enableFileEffect(int type, bool enable) { m_effects.enableFileEffect(type, enable); }
    void setEffectLineEdit(int type, bool lineEdit) { m_effects.setEffectLineEdit(type, lineEdit); }
    void modifyEffectParams(int type, const RenderEffectParams &params) { m_effects.modifyEffectParams(type, params); }
    // The parameters of the rectangle's effect of that type; the list is left alone without one.
    void effectParamsOf(int type, RenderEffectParams &params) const { m_effects.effectParamsOf(type, params); }
    // Re-applies a record's mirror flags, region, effects and YC stretch.
    void applyEffectsOf(st_ProgramFileInfoStru record) { m_effects.applyEffectsOf(std::move(record)); }
    // The cover mask's parameters (the mask text, when given, replaces the stored mask first) with
    // its picture made; the marquee's parameters with its colour strip made. Picture parameters
    // carry handles of this process's picture table.
    void coverMaskParams(RenderEffectParams &params, const QString &maskText)
    {
        m_effects.coverMaskParams(params, maskText);
    }
    void marqueeStripParams(RenderEffectParams &params) { m_effects.marqueeStripParams(params); }
    // The steps the effect commands run on the item: the rectangle's effect objects and the
    // record's Effects pack change together. False when the item has no rectangle or no such effect.
    bool placeEffect(const ZDataPack &effect) { return m_effects.placeEffect(effect); }
    bool changeEffect(const QVariant &value, const ZDataPack &effect) { return m_effects.changeEffect(value, effect); }
    bool dropEffect(int type) { return m_effects.dropEffect(type); }
    bool switchEffect(int type, bool enable) { return m_effects.switchEffect(type, enable); }
    bool lineEditEffect(int type, bool lineEdit) { return m_effects.lineEditEffect(type, lineEdit); }

    // A batch replacement made from the pack on this template item, sharing its engine object and
    // taking the look, place and layer position of the replaced item while it is alive. With
    // keepCloneAndModes it also takes the replaced item's clone identity and its play and end
    // modes; with keepClone its clone identity alone.
    ZProgramFileItemBase *createReplacement(const ZDataPack &pack, ZProgramLayerItem *layer,
                                            ZProgramFileItemBase *replaced, bool keepCloneAndModes = false,
                                            bool keepClone = false)
    {
        return m_copies.createReplacement(pack, layer, replaced, keepCloneAndModes, keepClone);
    }
    // A second placement of the same media in the layer, under the GUID, with the record's settings
    // and this item's play modes and times.
    ZProgramFileItemBase *copyTo(const QString &guid, ZProgramLayerItem *layer, const st_ProgramFileInfoStru &record)
    {
        return m_copies.copyTo(guid, layer, record);
    }
    // Whether this host may run an end-of-play action: not while it follows related hosts that
    // run the action themselves.
    static bool mayRunEndAction() { return ZFileItemPlayModes::mayRunEndAction(); }

    // End-of-play handlers by play state.
    void setStateHandler(int state, const std::function<void()> &handler) { m_modes.setStateHandler(state, handler); }
    void clearStateHandlers() { m_modes.clearStateHandlers(); }
    bool hasStateHandler(int state) const { return m_modes.hasStateHandler(state); }

    // The file items that hold the same engine object.
    QList<ZProgramFileItemBase *> fileUsersOfCore(bool includeSelf) const
    {
        return m_cores.fileUsersOfCore(includeSelf);
    }
    bool isCoreShared(bool ignoreSameProgramClones) const { return m_cores.isCoreShared(ignoreSameProgramClones); }
    // Gives back the engine object and takes a fresh one of the same media, shown in the same
    // rectangles. False (nothing changed) for media that keep one object for all holders or when
    // no object can be made. The new object opens in the preview mode given (the item's own when
    // none is given).
    bool replaceNewCore() { return replaceNewCore(previewMode()); }
    bool replaceNewCore(int previewMode) { return m_cores.replaceNewCore(previewMode); }
    bool fadesInOnCut() const { return m_cores.fadesInOnCut(); }
    void forceSyncInfo(qint64 clock, qint64 position, int state) { m_playback.forceSyncInfo(clock, position, state); }

    void updatePreviewMode() { m_cores.updatePreviewMode(); }
    void applyPreviewMode() { m_cores.applyPreviewMode(); }

    static ZProgramFileItemBase *fromRenderRect(ZRenderRectBase *rect);

    // The cover effect's mask picture and the marquee effect's colour strip, held by the item and
    // known to effect parameters by their handles (empty when none).
    void setMaskPicture(const QImage &picture) { m_effects.setMaskPicture(picture); }
    QString maskPictureHandle() const { return m_effects.maskPictureHandle(); }
    void setStripPicture(const QImage &picture) { m_effects.setStripPicture(picture); }
    QString stripPictureHandle() const { return m_effects.stripPictureHandle(); }

signals:
    void playStateChanged(int state);
    void preplanCahceTriggered(ZMediaItemBase *pPreplan);

protected:
    // Shows text as the frame's label 1: added at the placement the first time (flagged when
    // flaggedAtFirst or the preview shows no picture), then updated with the preview's flag.
    // Nothing without a rectangle, an engine object or a drawn frame.
    void showFrameLabel(const QString &text, int hPlace, int vPlace, bool flaggedAtFirst);
    void customEvent(QEvent *event) override;
    void sendChange(qint64 flags);
    // Kinds that do their own first-open steps mark them done.
    void setOpenedOnce(bool opened) { m_playback.setOpenedOnce(opened); }
    // The last label text a kind put on the frame.
    QString labelCache() const { return m_labelCache; }
    void setLabelCache(const QString &text) { m_labelCache = text; }
    // Points the item back at an object it still holds (after a failed swap).
    void setCoreObj(IZorvaneMedia *core);
    // The record to change, for the item's kinds and its own parts.
    st_ProgramFileInfoStru &changedRecord() const;

private:
    // The parts change other items' records too (a copy, a clone, a file leaving its end mode)
    friend class ZFileItemCopies;
    friend class ZFileItemPlayModes;

    // What its parts share, made with the item (first: the record outlives the binder its fields
    // are bound to)
    std::unique_ptr<ZFileItemShared> m_shared;
    ZBinder m_binder;
    // Guarded: a file may outlive its layer (a queued replacement still holds it)
    QPointer<ZProgramLayerItem> m_layer;
    QString m_labelCache;
    int m_pendingPlayState = 9;
    bool m_alreadySized = false;
    ZTimeEffect *m_timeEffect = nullptr;
    // Its parts in the order they are made, each handed the shared state and the parts it uses
    // (made and dropped with the item)
    ZFileItemPlayModes m_modes{*this, *m_shared};
    ZFileItemSound m_sound{*this, *m_shared};
    ZFileItemPlayback m_playback{*this, *m_shared, m_modes, m_sound};
    ZFileItemEffects m_effects{*this, *m_shared};
    ZFileItemCopies m_copies{*this, *m_shared};
    ZFileItemCores m_cores{*this, *m_shared};
};
