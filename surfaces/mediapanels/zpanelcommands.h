#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "base/core/zcommandbase.h"
#include "base/core/zglobal.h"

class ZMediaGroup;
class ZMediaItemBase;
class ZPrePlanMediaItem;

// The item setting commands the media list views run, each executed at once through the command
// manager (renames, removals, group deletions and moves go through the user layer). Each is built
// through its class's own constructor; the page turns, image optimisations and key bindings run as
// every host runs them, rebuilt from their packs. The ids name the classes' type ids for the views'
// tests. Main thread.
class ZV_EXPORT ZPanelCommands
{
public:
    static constexpr int AddGroupId = 201;
    static constexpr int DeleteGroupId = 202;
    static constexpr int RenameGroupId = 204;
    static constexpr int MoveMediaNodesId = 207;
    static constexpr int AddFileId = 217;
    static constexpr int OfficePrevNextId = 241;
    static constexpr int RemoveId = 254;
    static constexpr int RenameId = 255;
    static constexpr int OptimizeOneImageId = 257;
    static constexpr int SetAlwaysOpenId = 260;
    static constexpr int KVShortCutBindId = 319;

    // Files into a group (index -1: at the end). Result: the command's.
    static QVariant addFile(const QString &groupGuid, const QStringList &paths, const QStringList &guids, int index);
    // A new group; the group made, or null.
    static ZMediaGroup *addGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                                 int index, bool expanded, bool visible);
    // Previous: 1 the page before, 0 the next page.
    static QVariant officePrevNext(ZMediaItemBase *item, int previous);
    static QVariant setAlwaysOpen(const QString &itemGuid, bool on);
    static QVariant optimizeOneImage(const QString &itemGuid, bool optimise, int width, int height, bool ask);
    // Key: -1 none, 0 red, 1 green, 2 yellow.
    static QVariant kvShortCutBind(ZPrePlanMediaItem *preplan, int key);
    // A capture-card item under a new GUID in the group, from its description (name, video path,
    // audio path, other information, parameters), queued for the main thread.
    static void postAddCaptureDevice(const QString &groupGuid, const QStringList &description);

    // Runs a command made of its class as it is rebuilt from its argument pack, the way every host
    // runs it (the command itself when its id has no factory). Result: the command's.
    static QVariant runRebuilt(const ZCMD::ZCommandPtr &built);
    // The same, queued for the main thread.
    static void postRebuilt(const ZCMD::ZCommandPtr &built);
};
