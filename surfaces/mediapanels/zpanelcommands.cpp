#include "surfaces/mediapanels/zpanelcommands.h"

#include "actions/commands/cmdkvshortcutbind.h"
#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediasetalwaysopen.h"
#include "actions/media/cmdoptimizeoneimage.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zcommandrebuild.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/bridge/cmdofficeprevnext.h"
#include "kinds/items/device/cmdaddcapdev.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"

static_assert(ZPanelCommands::OfficePrevNextId == CmdImpl::Media::OfficePrevNext::TypeId, "the class's type id");
static_assert(ZPanelCommands::OptimizeOneImageId == CmdImpl::Media::OptimizeOneImage::TypeId, "the class's type id");
static_assert(ZPanelCommands::KVShortCutBindId == CmdImpl::Preplan::KVShortCutBind::TypeId, "the class's type id");

QVariant ZPanelCommands::runRebuilt(const ZCMD::ZCommandPtr &built)
{
    return ZCMD::executeRebuilt(built);
}

void ZPanelCommands::postRebuilt(const ZCMD::ZCommandPtr &built)
{
    ZCMD::postRebuilt(built);
}

QVariant ZPanelCommands::addFile(const QString &groupGuid, const QStringList &paths, const QStringList &guids,
                                 int index)
{
    return ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(groupGuid, paths, guids, index)));
}

ZMediaGroup *ZPanelCommands::addGroup(const QString &guid, const QString &name, int groupType,
                                      const QString &parentGuid, int index, bool expanded, bool visible)
{
    const QVariant result = ZCMD::executeCommand(ZCMD::ZCommandPtr(
        new CmdImpl::Media::AddGroup(guid, name, groupType, parentGuid, index, expanded, visible)));
    return qobject_cast<ZMediaGroup *>(result.value<QObject *>());
}

QVariant ZPanelCommands::officePrevNext(ZMediaItemBase *item, int previous)
{
    return runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficePrevNext(item, previous)));
}

QVariant ZPanelCommands::setAlwaysOpen(const QString &itemGuid, bool on)
{
    return ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetAlwaysOpen(itemGuid, on)));
}

QVariant ZPanelCommands::optimizeOneImage(const QString &itemGuid, bool optimise, int width, int height, bool ask)
{
    return runRebuilt(
        ZCMD::ZCommandPtr(new CmdImpl::Media::OptimizeOneImage(itemGuid, optimise, width, height, ask)));
}

QVariant ZPanelCommands::kvShortCutBind(ZPrePlanMediaItem *preplan, int key)
{
    return runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Preplan::KVShortCutBind(preplan, key)));
}

void ZPanelCommands::postAddCaptureDevice(const QString &groupGuid, const QStringList &description)
{
    postRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::AddCapDev(ZSafeObjectRegistry::createGuid(), groupGuid,
                                                                  description)));
}
