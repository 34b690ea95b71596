#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "base/core/zglobal.h"

class ZMediaGroup;
class ZMediaItemBase;
class ZMediaManager;

// The media library's operator flows: each makes its command and runs it at once. The library
// asks for them through its manager's requests, which connectManager ties to them.
namespace ZMediaFlows {

// AddFile of the paths under the GUIDs at the group's end; recorded false leaves no undo record.
ZV_EXPORT QVariant addFiles(const QString &groupGuid, const QStringList &paths, const QStringList &guids,
                            bool recorded);
// AddGroup under the parent at the position; recorded false leaves no undo record.
ZV_EXPORT QVariant addGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                            int position, bool unfold, bool visible, bool recorded);
// AddPrePlanGroup in the parent, without an undo record.
ZV_EXPORT QVariant addPrePlanGroup(const QString &guid, const QString &name, ZMediaGroup *parent);
// SetAlwaysOpen of the item of the GUID.
ZV_EXPORT void setAlwaysOpen(const QString &guid, bool on);
// Rename of the item of the GUID.
ZV_EXPORT void rename(const QString &guid, const QString &name);
// OptimizeOneImage of the picture of the GUID at the size.
ZV_EXPORT void optimiseImage(const QString &guid, int optimise, int width, int height, int ask);
// The new file in the old item's place in the group: a picture sequence at the old one's rate,
// any other item as a file at the old item's index. Nothing without an old item or group.
ZV_EXPORT void addReplacement(const QString &newGuid, const QString &newPath, ZMediaItemBase *oldItem,
                              ZMediaGroup *group);
// The old item's play lists, pre-plans and programs take the new item; the programs switch
// without a switch effect.
ZV_EXPORT void replaceInUsers(ZMediaItemBase *oldItem, ZMediaItemBase *newItem,
                              const QMap<QString, QString> &fileGuids);
// Ties the manager's requests to these flows, directly: each has run when its emit returns.
ZV_EXPORT void connectManager(ZMediaManager *manager);

} // namespace ZMediaFlows
