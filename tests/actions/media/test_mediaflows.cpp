#include <gtest/gtest.h>

#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediarename.h"
#include "actions/media/cmdmediasetalwaysopen.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "base/core/zdatapack.h"
#include "actions/user/zmediaflows.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace mediacmdtest {
namespace {

using MediaFlows = MediaCommandTest;

TEST_F(MediaFlows, APastedGroupIsMadeByTheFlowThroughTheManagersRequest)
{
    ZMediaGroup *source = addGroup(media, "clips", 1);
    client.sent.clear();
    int requests = 0;
    const QMetaObject::Connection counted =
        QObject::connect(manager, &ZMediaManager::addGroupRequested, manager, [&requests] { ++requests; });

    ZMediaGroup *copy = source->pasteGroup(source, media->childCount());
    QObject::disconnect(counted);

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(requests, 1) << "the group asks the manager once";
    EXPECT_EQ(copy->parentNode(), media);
    EXPECT_EQ(copy->name(), QString::fromUtf8("clips副本"));
    EXPECT_EQ(findGroupOf(copy->guid()), copy) << "registered under its GUID";
    ASSERT_EQ(client.sent.size(), 1) << "the flow ran the command as the operator's: forwarded once";
    EXPECT_EQ(client.sent.at(0).type, CmdImpl::Media::AddGroup::TypeId);
    EXPECT_NE(client.sent.at(0).bits, 0) << "for the other hosts";
    EXPECT_FALSE(ZCMD::ZCommandManager::instance()->isExecuting());
}

TEST_F(MediaFlows, ALocalRequestRunsItsCommandForNoOtherHost)
{
    client.sent.clear();
    const QString guid = ZSafeObjectRegistry::createGuid();
    const QVariant result = manager->addGroupLocally(guid, "local", 1, media->guid(), -1);
    auto *group = qobject_cast<ZMediaGroup *>(result.value<QObject *>());
    ASSERT_NE(group, nullptr) << "the command's result comes back through the request";
    EXPECT_EQ(group->guid(), guid);
    EXPECT_EQ(group->parentNode(), media);
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.at(0).type, CmdImpl::Media::AddGroup::TypeId);
    EXPECT_EQ(client.sent.at(0).bits, 0) << "a local command is for none of the other hosts";
}

TEST_F(MediaFlows, TheKeyPictureGroupIsMadeByTheFlowAndForwarded)
{
    client.sent.clear();
    ZMediaGroup *group = manager->keyPictureGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->parentNode(), media);
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.at(0).type, CmdImpl::Media::AddGroup::TypeId);
    client.sent.clear();
    EXPECT_EQ(manager->keyPictureGroup(), group) << "made once";
    EXPECT_TRUE(client.sent.isEmpty());
}

TEST_F(MediaFlows, ARenameRequestRunsItsCommandAndForwardsIt)
{
    ZMediaItemBase *clip = addClip(media, "one.mp4");
    ASSERT_NE(clip, nullptr);
    client.sent.clear();
    emit manager->renameRequested(clip->guid(), "renamed");
    EXPECT_EQ(clip->name(), "renamed");
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.at(0).type, CmdImpl::Media::Rename::TypeId);
}

TEST_F(MediaFlows, AnItemReadAlwaysOpenIsKeptOpenByTheFlowsCommand)
{
    ZMediaItemBase *document = addDocument("kept.pptx", 2);
    ASSERT_NE(document, nullptr);
    ZDataPack pack;
    document->writePack(pack);
    const QString guid = ZSafeObjectRegistry::createGuid();
    pack.setValue(QStringLiteral("resourceid"), guid);
    pack.setValue(QStringLiteral("bAlwaysOpen"), true);
    client.sent.clear();

    ZMediaItemBase *read = manager->createItemFromPack(media, pack);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->guid(), guid);
    auto *single = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(read);
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->isKeepCoreOpen());
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.at(0).type, CmdImpl::Media::SetAlwaysOpen::TypeId);
}

} // namespace
} // namespace mediacmdtest
