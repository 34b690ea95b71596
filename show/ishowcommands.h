#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "reelboxtypes.h"
#include "st_filereplacemapstru.h"
#include "zcommandbase.h"
#include "zdatapack.h"
#include "zglobal.h"

class IZorvaneMedia;
class ZControlItem;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;
struct st_ProgramLayerInfoStru;

// Makes the commands that the show's programs, layers and file items run. The command classes
// live above the show; the commands layer implements this maker and installs it when the library
// loads. Each method only makes the command (the caller runs it with ZCMD::executeCommand); until a
// maker is installed every method answers null, which executeCommand ignores. Main thread.
class ZV_EXPORT IShowCommands
{
public:
    // How the pre-edit output ends: with the pre-plans' durations, a straight cut or a fade.
    enum PreeditOutputMode { PreplanDurations = 0, Cut = 1, Fade = 2 };

    virtual ~IShowCommands();

    // Program file commands.
    // Seeks one file item to a position in milliseconds.
    virtual ZCMD::ZCommandPtr fileSeek(const QString &fileGuid, qint64 position);
    // Plays or pauses one file item at the clock.
    virtual ZCMD::ZCommandPtr filePlayPause(const QString &fileGuid, bool play, qint64 clock);
    // Removes one file item.
    virtual ZCMD::ZCommandPtr fileRemove(const QString &fileGuid);
    // Puts a file item at a drawing level inside its program.
    virtual ZCMD::ZCommandPtr fileSetRenderLevel(const QString &fileGuid, int level);
    // Clones the source file item with another media item onto a destination.
    virtual ZCMD::ZCommandPtr fileClone(const QString &guid, const QString &sourceGuid, const QString &mediaGuid,
                                        const PointRect &dstRect);
    // The first half of replacing one file item (the new item is the result).
    virtual ZCMD::ZCommandPtr fileReplaceBegin(const QString &guid, const QString &oldGuid, ZProgramLayerItem *layer,
                                               ZMediaItemBase *media, const QString &programGuid,
                                               const PointRect &dstRect, bool builderFlag, IZorvaneMedia *sharedCore,
                                               bool keepCloneAndModes, bool keepClone);
    // The second half: the switch from the old item to the new one at the time.
    virtual ZCMD::ZCommandPtr fileReplaceEnd(const QString &oldGuid, ZProgramFileItemBase *newItem, qint64 switchTime);
    // The first half of replacing several file items (the new items are the result).
    virtual ZCMD::ZCommandPtr fileBatchReplaceBegin(const QList<st_FileReplaceMapStru> &records, ZMediaItemBase *media,
                                                    bool builderFlag, bool keepCloneAndModes, bool keepClone,
                                                    bool independent);
    // The second half of a batch replacement.
    virtual ZCMD::ZCommandPtr fileBatchReplaceEnd(const QStringList &oldGuids, const QStringList &newGuids,
                                                  qint64 switchTime, bool noTransition);
    // Gives the file items engine objects of their own.
    virtual ZCMD::ZCommandPtr fileBatchReplaceNewCore(const QStringList &fileGuids);
    // Effects of one file item: add from a pack, remove, enable, line edit, change the parameters.
    virtual ZCMD::ZCommandPtr fileAddEffect(const QString &fileGuid, const ZDataPack &effect);
    virtual ZCMD::ZCommandPtr fileRemoveEffect(const QString &fileGuid, int type);
    virtual ZCMD::ZCommandPtr fileEnableEffect(const QString &fileGuid, int type, bool enable);
    virtual ZCMD::ZCommandPtr fileLineEditEffect(const QString &fileGuid, int type, bool lineEdit);
    // The effect pack is copied (first form) or taken over (second form).
    virtual ZCMD::ZCommandPtr fileModifyEffect(const QString &fileGuid, const QVariant &maskText,
                                               const ZDataPack &effect);
    virtual ZCMD::ZCommandPtr fileModifyEffectOwnPack(const QString &fileGuid, const QVariant &maskText,
                                                      ZDataPack &&effect);

    // Program commands.
    // Seeks a program to a position at the clock.
    virtual ZCMD::ZCommandPtr programSeek(const QString &programGuid, qint64 position, qint64 clock);
    // Seeks the output's or the pre-edit side's group of programs.
    virtual ZCMD::ZCommandPtr programGroupSeek(bool outputSide, qint64 position);
    // Plays or pauses a program with the given files at the clock.
    virtual ZCMD::ZCommandPtr programPlayPauseEx(const QString &programGuid, bool play, bool programPlays,
                                                 const QList<ZProgramFileItemBase *> &files, qint64 clock);
    // Sets a program's duration in milliseconds.
    virtual ZCMD::ZCommandPtr programSetDuration(ZProgramItem *program, int duration);
    // Empties the programs (with their layers when asked).
    virtual ZCMD::ZCommandPtr programClear(const QStringList &programGuids, bool clearLayers);
    // Plays or pauses a program or pre-plan at the clock, on every host.
    virtual ZCMD::ZCommandPtr globalPlayPause(const QString &target, bool play, qint64 clock);

    // Stage and pre-plan commands.
    // Clears a stage of its programs.
    virtual ZCMD::ZCommandPtr stageClear(const QString &stageGuid, bool force);
    // Opens a pre-plan on a stage under the instance GUID (the opened programs are the result).
    virtual ZCMD::ZCommandPtr openPreplan(const QString &preplanGuid, const QString &instanceGuid,
                                          const QMap<QString, QString> &guidMap, const QString &stageGuid,
                                          int playMode);
    // The two halves of putting the pre-edit programs on the output (the new programs' GUIDs are
    // the first one's result).
    virtual ZCMD::ZCommandPtr preeditOutputBegin(const QStringList &newGuids);
    virtual ZCMD::ZCommandPtr preeditOutputEnd(qint64 time, int fadeMs, int mode);

    // Layer, control and document commands.
    // Applies a settings record to a layer.
    virtual ZCMD::ZCommandPtr layerChange(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info);
    // Removes a control item from its layer.
    virtual ZCMD::ZCommandPtr controlRemove(ZControlItem *control);
    // Announces (and forwards) a control item's changed instruction.
    virtual ZCMD::ZCommandPtr controlChange(ZControlItem *control);
    // Turns a document media item to a page counted from 0.
    virtual ZCMD::ZCommandPtr officeChangePage(ZMediaItemBase *media, int page);

    // A file item's end action "open a pre-plan": opens at once, playing, on the output stage
    // (outputSide) or the pre-edit stage, the pre-plan entry that follows the library's current
    // pre-plan (followLibrary) or else the pre-plan of the GUID. Nothing when there is none.
    virtual void openEndActionPreplan(bool followLibrary, const QString &preplanGuid, bool outputSide);
};

// The installed maker; never null.
ZV_EXPORT IShowCommands *showCommands();
// Takes the maker over (null goes back to the one that makes nothing).
ZV_EXPORT void installShowCommands(IShowCommands *commands);
