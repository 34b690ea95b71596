// The commands layer's maker of the commands the media library runs, installed when the library loads.
#include "imediacommands.h"

#include "cmdaddsoframes.h"
#include "cmdmediaaddfile.h"
#include "cmdmediaaddgroup.h"
#include "cmdmediarename.h"
#include "cmdmediasetalwaysopen.h"
#include "cmdoptimizeoneimage.h"
#include "cmdpreplanaddpreplangroup.h"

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
};

const bool installed = [] {
    installMediaCommands(new MediaCommandMaker);
    return true;
}();

} // namespace
