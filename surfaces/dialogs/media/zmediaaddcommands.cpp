#include "surfaces/dialogs/media/zmediaaddcommands.h"

#include "kinds/items/http/cmdaddnetlivestream.h"
#include "kinds/items/playlist/cmdaddplaylist.h"
#include "actions/media/cmdmediaaddfile.h"
#include "base/core/zcommandmanager.h"

void queueAddFileCommand(const QString &groupGuid, const QString &path, const QString &guid)
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(groupGuid, path, guid)));
}

void queueAddNetLiveStreamCommand(const QString &guid, const QString &groupGuid, const QString &address)
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddNetLiveStream(guid, groupGuid, address)));
}

void queueAddPlaylistCommand(const QString &guid, const st_PlayListParam &record)
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddPlaylist(guid, record)));
}
