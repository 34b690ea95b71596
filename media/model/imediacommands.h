#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "zcommandbase.h"
#include "zglobal.h"

class ZMediaGroup;
class ZMediaItemBase;

// Makes the commands that the media library itself runs. The command classes live above the
// library; the commands layer implements this maker and installs it when the library loads. Each
// method only makes the command (the caller runs it with ZCMD::executeCommand); until a maker is
// installed every method answers null, which executeCommand ignores. Main thread.
class ZV_EXPORT IMediaCommands
{
public:
    virtual ~IMediaCommands();

    // Adds the files under the GUIDs to a group at the index (-1: at the end).
    virtual ZCMD::ZCommandPtr addFiles(const QString &groupGuid, const QStringList &paths, const QStringList &guids,
                                       int index);
    // Adds a picture sequence folder at its rate to a group.
    virtual ZCMD::ZCommandPtr addPictureSequence(const QString &guid, const QString &folder, int fps,
                                                 ZMediaGroup *group);
    // Adds a group below the parent at the index.
    virtual ZCMD::ZCommandPtr addGroup(const QString &guid, const QString &name, int groupType,
                                       const QString &parentGuid, int index, bool unfold, bool visible);
    // Adds a pre-plan group below the parent.
    virtual ZCMD::ZCommandPtr addPrePlanGroup(const QString &guid, const QString &name, ZMediaGroup *parent);
    // Keeps an item's engine object open (or lets it close).
    virtual ZCMD::ZCommandPtr setAlwaysOpen(const QString &guid, bool on);
    // Renames an item.
    virtual ZCMD::ZCommandPtr rename(const QString &itemGuid, const QString &name);
    // Optimises one picture to the size.
    virtual ZCMD::ZCommandPtr optimizeImage(const QString &guid, int optimise, int width, int height, char ask);
    // Adds the replacement of an item to its group under the GUID: a picture sequence stays a
    // sequence at its rate, any other item's replacement takes its place in the list.
    virtual ZCMD::ZCommandPtr addReplacement(const QString &newGuid, const QString &newPath, ZMediaItemBase *oldItem,
                                             ZMediaGroup *group);

    // The library's flow of replacing an item, past the library itself: the play lists and
    // pre-plans that watch the old item take the new one, then the programs that show it replace
    // their file items (without a switch effect; the map names the replacements' GUIDs).
    virtual void replaceInUsers(ZMediaItemBase *oldItem, ZMediaItemBase *newItem,
                                const QMap<QString, QString> &fileGuids);
};

// The installed maker; never null.
ZV_EXPORT IMediaCommands *mediaCommands();
// Takes the maker over (null goes back to the one that makes nothing).
ZV_EXPORT void installMediaCommands(IMediaCommands *commands);
