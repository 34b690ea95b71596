#pragma once

#include <QString>

#include "base/core/zglobal.h"

struct st_PlayListParam;

// Posting the commands that add to the media library. Each builds one command from copies of
// its arguments and posts it for the main thread; the new items are announced by the command
// layer (message 1612), nothing is answered here. The commands never merge, so each call posts
// one. Main thread.

// Adds the file into the group (command 217); a group GUID naming no group adds nothing.
ZV_EXPORT void queueAddFileCommand(const QString &groupGuid, const QString &path, const QString &guid);
// Adds a network stream of the address into the group (command 212).
ZV_EXPORT void queueAddNetLiveStreamCommand(const QString &guid, const QString &groupGuid, const QString &address);
// Adds the play list into the top-level play-list group (command 228).
ZV_EXPORT void queueAddPlaylistCommand(const QString &guid, const st_PlayListParam &record);
