// The commands layer's maker of the commands the media library runs, and the part of its flows that
// reaches past the library; installed when the library loads.
#include "imediacommands.h"

#include "cmdaddsoframes.h"
#include "cmdmediaaddfile.h"
#include "cmdmediaaddgroup.h"
#include "cmdmediarename.h"
#include "cmdmediasetalwaysopen.h"
#include "cmdoptimizeoneimage.h"
#include "cmdpreplanaddpreplangroup.h"
#include "zconfiger.h"
#include "zmediagroup.h"
#include "zplaylistmediaitem.h"
#include "zpreplanmediaitem.h"
#include "zprogrammanager.h"
#include "zsoframesmediaitem.h"

namespace {

class MediaCommandMaker final : public IMediaCommands
{
public:
    ZCMD::ZCommandPtr addFiles(const QString &groupGuid, const QStringList &paths, const QStringList &guids,
                               int index) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(groupGuid, paths, guids, index));
    }
    ZCMD::ZCommandPtr addPictureSequence(const QString &guid, const QString &folder, int fps,
                                         ZMediaGroup *group) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Media::AddSOFrames(guid, folder, fps, group));
    }
    ZCMD::ZCommandPtr addGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid,
                               int index, bool unfold, bool visible) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Media::AddGroup(guid, name, groupType, parentGuid, index, unfold, visible));
    }
    ZCMD::ZCommandPtr addPrePlanGroup(const QString &guid, const QString &name, ZMediaGroup *parent) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Preplan::AddPrePlanGroup(guid, name, parent));
    }
    ZCMD::ZCommandPtr setAlwaysOpen(const QString &guid, bool on) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Media::SetAlwaysOpen(guid, on));
    }
    ZCMD::ZCommandPtr rename(const QString &itemGuid, const QString &name) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Media::Rename(itemGuid, name));
    }
    ZCMD::ZCommandPtr optimizeImage(const QString &guid, int optimise, int width, int height, char ask) override
    {
        return ZCMD::ZCommandPtr(new CmdImpl::Media::OptimizeOneImage(guid, optimise, width, height, ask));
    }
    ZCMD::ZCommandPtr addReplacement(const QString &newGuid, const QString &newPath, ZMediaItemBase *oldItem,
                                     ZMediaGroup *group) override
    {
        if (!oldItem || !group)
            return {};
        if (auto *frames = qobject_cast<ZSOFramesMediaItem *>(oldItem))
            return ZCMD::ZCommandPtr(new CmdImpl::Media::AddSOFrames(newGuid, newPath, frames->fps(), group));
        return ZCMD::ZCommandPtr(
            new CmdImpl::Media::AddFile(group->guid(), {newPath}, {newGuid}, group->indexOfChild(oldItem)));
    }
    void replaceInUsers(ZMediaItemBase *oldItem, ZMediaItemBase *newItem,
                        const QMap<QString, QString> &fileGuids) override
    {
        for (ZCoreMediaUser *watcher : oldItem->watchers()) {
            if (auto *playlist = dynamic_cast<ZPlayListMediaItem *>(watcher))
                playlist->replaceMember(oldItem, newItem);
            else if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(watcher))
                preplan->replaceMedia(oldItem, newItem);
        }
        ZConfiger *config = ZConfiger::instance();
        const int switchLength = config->getConfigInt(QStringLiteral("SwitchEffLen"));
        config->setTransientValue(QStringLiteral("SwitchEffLen"), 0);
        if (ZProgramManager *programs = ZProgramManager::instance())
            programs->replaceMedia(oldItem, newItem, fileGuids, false);
        config->setTransientValue(QStringLiteral("SwitchEffLen"), switchLength);
    }
};

const bool installed = [] {
    installMediaCommands(new MediaCommandMaker);
    return true;
}();

} // namespace
