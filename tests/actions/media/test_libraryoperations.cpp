#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "actions/media/cmdmediaaddgroup.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficemedia.h"
#include "base/core/zsafeobjectregistry.h"
#include "actions/user/zusercallerimpl.h"
#include "zvtestenv.h"

namespace mediacmdtest {
namespace {

class LibraryOperations : public MediaCommandTest
{
protected:
    QList<int> sentTypes() const
    {
        QList<int> types;
        for (const auto &each : client.sent)
            types << each.type;
        return types;
    }
    ZUserCallerImpl *caller = ZUserCallerImpl::instance();
};

TEST_F(LibraryOperations, AFolderTreeBecomesGroupsOfTheTargetsTypeBeforeAnyFile)
{
    ZMediaGroup *target = addGroup(media, "target", 1);
    const QString root = folder.filePath("A");
    ASSERT_TRUE(QDir().mkpath(root + "/B/C"));
    ASSERT_TRUE(QFile::rename(makeClip("a1.mp4", "silent"), root + "/a1.mp4"));
    ASSERT_TRUE(QFile::rename(makeClip("b1.png", "picture"), root + "/B/b1.png"));
    ASSERT_TRUE(QFile::rename(makeClip("c1.mp4", "silent"), root + "/B/C/c1.mp4"));
    mediatest::Recorder recorder{1612, 1620, 1621};
    caller->importIntoMediaGroup(root, target->guid());
    drainPosted();

    ASSERT_EQ(target->childCount(), 1);
    auto *a = qobject_cast<ZMediaGroup *>(target->children().first());
    ASSERT_TRUE(a);
    EXPECT_EQ(mediatest::childNames(a), (QStringList{"B", "a1.mp4"}));
    auto *b = a->childGroupAt(0);
    ASSERT_TRUE(b);
    EXPECT_EQ(mediatest::childNames(b), (QStringList{"C", "b1.png"}));
    for (ZMediaGroup *group : {a, b, b->childGroupAt(0)})
        EXPECT_EQ(group->groupType(), 1);
    // Groups A, B, C, then the files of C, B and A
    EXPECT_EQ(sentTypes(), (QList<int>{201, 201, 201, 217, 217, 217}));
    // Each AddFile announces its own files inside the batch; the import announces all after it
    EXPECT_EQ(recorder.count(1620), 1);
    EXPECT_EQ(recorder.count(1621), 1);
    const QList<int> ids = recorder.ids();
    ASSERT_GE(ids.size(), 2);
    EXPECT_EQ(ids.mid(ids.size() - 2), (QList<int>{1621, 1612}));
}

TEST_F(LibraryOperations, AnImportReplayedOnAnotherHostGivesTheSameTree)
{
    const QString targetGuid = ZSafeObjectRegistry::createGuid();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddGroup(targetGuid, "t", 1, QString(), -1, false, true)));
    const QString root = folder.filePath("A");
    ASSERT_TRUE(QDir().mkpath(root + "/B"));
    ASSERT_TRUE(QFile::rename(makeClip("a1.mp4", "silent"), root + "/a1.mp4"));
    ASSERT_TRUE(QFile::rename(makeClip("b1.mp4", "silent"), root + "/B/b1.mp4"));
    caller->importIntoMediaGroup(root, targetGuid);
    drainPosted();
    const QString before = tree(manager->root()).filter("  ").join('\n');
    ASSERT_FALSE(before.isEmpty());

    resetLibrary();
    replayRecorded();
    EXPECT_EQ(tree(manager->root()).filter("  ").join('\n').toStdString(), before.toStdString());
}

TEST_F(LibraryOperations, ASingleFileOfAnyExtensionGetsAnAddFile)
{
    const QString path = folder.filePath("readme.zzq");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    caller->importIntoMediaGroup(path, media->guid());
    drainPosted();
    EXPECT_EQ(sentTypes(), QList<int>{217});
    EXPECT_EQ(media->childCount(), 0);
}

TEST_F(LibraryOperations, AnImportIntoAGroupDeletedBeforeTheJobDoesNothing)
{
    ZMediaGroup *target = addGroup(media, "gone", 1);
    const QString guid = target->guid();
    mediatest::Recorder recorder{1612, 1620};
    caller->importIntoMediaGroup(makeClip("v.mp4", "silent"), guid);
    ASSERT_TRUE(manager->deleteGroup(target));
    drainPosted();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(recorder.ids().isEmpty());
    EXPECT_TRUE(client.sent.isEmpty());
}

TEST_F(LibraryOperations, OperationsQueueTheirCommandOnlyForRegisteredTargets)
{
    ZMediaGroup *group = addGroup(media, "g", 1);
    const QString unknown = ZSafeObjectRegistry::createGuid();
    const int index = 0;
    caller->addMediaGroup(ZSafeObjectRegistry::createGuid(), "top", 1, QString(), &index, false, true);
    caller->addMediaGroup(ZSafeObjectRegistry::createGuid(), "lost", 1, unknown, nullptr, false, true);
    caller->renameMediaGroup(unknown, "x");
    caller->removeMedia(unknown);
    caller->renameMedia(unknown, "x");
    caller->deleteMediaGroup(unknown);
    caller->renameMediaGroup(group->guid(), "g2");
    caller->moveMediaNodes({unknown}, unknown, 1);
    EXPECT_EQ(ZCMD::pendingCommands().size(), 3);
    drainPosted();
    EXPECT_EQ(sentTypes(), (QList<int>{201, 204, 207}));
    EXPECT_EQ(group->name(), QStringLiteral("g2"));
    EXPECT_EQ(qobject_cast<ZMediaGroup *>(manager->root()->children().first())->name(), QStringLiteral("top"));
}

// The library's reload of an office document is a job: the document opens again after the call
// has returned; a GUID of anything else reloads nothing
TEST_F(LibraryOperations, AnOfficeReloadOpensTheDocumentAgainAsAJob)
{
    ZOfficeMedia *deck = addDocument("deck.pptx", 4);
    ASSERT_NE(deck, nullptr);
    ASSERT_EQ(deck->initState(), 3) << qPrintable(deck->info().excp);
    QList<int> states;
    QObject::connect(deck, &ZCoreMediaCreator::initStateChangedSignal, deck, [&] { states << deck->initState(); });
    ZMediaGroup *group = addGroup(media, "g", 1);
    caller->reloadOfficeMedia(group->guid());
    caller->reloadOfficeMedia(ZSafeObjectRegistry::createGuid());
    caller->reloadOfficeMedia(deck->guid());
    EXPECT_TRUE(states.isEmpty()) << "nothing runs inside the call";
    ASSERT_TRUE(zvtest::waitUntil([&] {
        QCoreApplication::processEvents();
        return states.size() >= 2 && states.last() == 3;
    }, 5000)) << "states seen: " << states.size();
    EXPECT_EQ(states.first(), 2) << "opening again";
    EXPECT_EQ(states.count(2), 1) << "one reload";
}

} // namespace
} // namespace mediacmdtest
