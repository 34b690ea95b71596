#pragma once

#include <QString>

#include "base/core/zglobal.h"

class QObject;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaNode;
class ZPrePlanMediaItem;
class ZStageItem;

// Lookups the program library's widgets share. Main thread.
namespace zprogramlib {

// The folder of the main key pictures.
ZV_EXPORT extern const QString KVFolderGuid;

// Whether the node is the key-picture folder (by its GUID).
ZV_EXPORT bool isKVFolder(const ZMediaNode *node);
// The key-picture kind of a node: a folder by itself, a media item by its parent folder.
ZV_EXPORT bool isKVKind(const ZMediaNode *node);
// The live folder or media item of the GUID, or null.
ZV_EXPORT ZMediaNode *liveNode(const QString &guid);
// The stage the user works on: the output stage when "RealMode" is set, else the pre-edit stage.
ZV_EXPORT ZStageItem *workingStage();

} // namespace zprogramlib
