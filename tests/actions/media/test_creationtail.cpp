#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <functional>

#include "actions/media/cmdaddndi.h"
#include "kinds/items/numclock/cmdaddnumclock.h"
#include "kinds/items/playlist/cmdaddplaylist.h"
#include "kinds/items/soframes/cmdaddsoframes.h"
#include "actions/media/cmdaddtimer.h"
#include "actions/media/cmdmediaaddfile.h"
#include "mediacommandfixture.h"
#include "model/media/st_ndiconnectdatastru.h"
#include "model/media/st_playlistparam.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zfilewatcher.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zthumbnailmanager.h"

namespace mediacmdtest {
namespace {

// What every creation does after the kind made its item: the thumbnail request, the file
// watch and where the item is initialised.
class CreationTail : public MediaCommandTest
{
protected:
    using Maker = std::function<ZMediaItemBase *()>;
    struct Kind
    {
        const char *name;
        Maker make;
        bool expected;
    };

    static ZMediaItemBase *run(ZCMD::ZCommandBase *command)
    {
        return dynamic_cast<ZMediaItemBase *>(
            ZCMD::executeCommand(ZCMD::ZCommandPtr(command)).value<QObject *>());
    }
    ZMediaItemBase *addFile(const QString &path)
    {
        const auto items = ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(
                                                    media->guid(), path, ZSafeObjectRegistry::createGuid())))
                               .value<QList<ZMediaItemBase *>>();
        return items.isEmpty() ? nullptr : items.first();
    }
    ZMediaItemBase *addTimer() { return run(new CmdImpl::Media::AddTimer(ZSafeObjectRegistry::createGuid(), media, true)); }
    ZMediaItemBase *addClock() { return run(new CmdImpl::Media::AddNumClock(ZSafeObjectRegistry::createGuid(), media)); }
    ZMediaItemBase *addNdi()
    {
        st_NDIConnectDataStru source;
        source._netName = QStringLiteral("A");
        source._IP = QStringLiteral("B");
        return run(new CmdImpl::Media::AddNDI(ZSafeObjectRegistry::createGuid(), media, source));
    }
    ZMediaItemBase *addPlaylist()
    {
        st_PlayListParam settings;
        settings.name = QStringLiteral("evening");
        return run(new CmdImpl::Media::AddPlaylist(ZSafeObjectRegistry::createGuid(), settings));
    }
    ZMediaItemBase *addFrames()
    {
        const QString frames = folder.filePath(QStringLiteral("frames"));
        EXPECT_TRUE(QDir().mkpath(frames));
        // A sequence needs a picture to be ready
        EXPECT_TRUE(QFile::copy(makeClip(QStringLiteral("frame.png"), QStringLiteral("picture")),
                                frames + QStringLiteral("/f001.png")));
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddSOFrames(guid, frames, 25, media)));
        return manager->findItem(guid);
    }
};

TEST_F(CreationTail, EveryKindButPlaylistsAndPrePlansAsksForItsThumbnail)
{
    const QString picture = makeClip(QStringLiteral("still.png"), QStringLiteral("picture"));
    const Kind kinds[] = {
        {"picture file", [&] { return addFile(picture); }, true},
        {"timer", [&] { return addTimer(); }, true},
        {"NDI source", [&] { return addNdi(); }, true},
        {"playlist", [&] { return addPlaylist(); }, false},
        {"pre-plan", [&] { return addPrePlan(media, QStringLiteral("P")); }, false},
    };
    ZThumbnailManager *thumbnails = ZThumbnailManager::instance();
    ASSERT_TRUE(thumbnails);
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        QSignalSpy answered(thumbnails, &ZThumbnailManager::getMeidaImageDone);
        ZMediaItemBase *item = kind.make();
        ASSERT_TRUE(item);
        const auto answeredFor = [&answered, item] {
            for (const QList<QVariant> &arguments : answered) {
                if (arguments.at(0).value<ZMediaItemBase *>() == item)
                    return true;
            }
            return false;
        };
        if (kind.expected) {
            EXPECT_TRUE(waitFor([&] { return answeredFor(); })) << "the picture is asked for and arrives";
        } else {
            // The icons and cached pictures answer at once; a settled pool asks nothing later.
            ASSERT_TRUE(waitFor([&] { return thumbnails->queuedJobs() == 0 && thumbnails->runningJobs() == 0; }));
            QCoreApplication::processEvents();
            EXPECT_FALSE(answeredFor()) << "no picture is asked for";
        }
    }
}

TEST_F(CreationTail, FilesDocumentsAndSequencesAreWatchedOtherKindsNot)
{
    const QString video = makeClip(QStringLiteral("clip.mp4"), QStringLiteral("silent"));
    const QString picture = makeClip(QStringLiteral("still.png"), QStringLiteral("picture"));
    ZFileWatcher *watcher = manager->fileWatcher();
    ASSERT_TRUE(watcher);
    const Kind kinds[] = {
        {"video file", [&] { return addFile(video); }, true},
        {"picture file", [&] { return addFile(picture); }, true},
        {"document", [&] { return addDocument(QStringLiteral("notes.docx"), 3); }, true},
        {"image sequence", [&] { return addFrames(); }, true},
        {"NDI source", [&] { return addNdi(); }, false},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        ZMediaItemBase *item = kind.make();
        ASSERT_TRUE(item);
        ASSERT_FALSE(item->path().isEmpty());
        EXPECT_EQ(watcher->trackCount(item->path()), kind.expected ? 1 : 0);
    }
}

TEST_F(CreationTail, SequencesInitialiseAtOnceOtherKindsOnThePool)
{
    const Kind kinds[] = {
        {"image sequence", [&] { return addFrames(); }, true},
        {"timer", [&] { return addTimer(); }, false},
        {"clock", [&] { return addClock(); }, false},
        {"NDI source", [&] { return addNdi(); }, false},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
        ZMediaItemBase *item = kind.make();
        ASSERT_TRUE(item);
        // A pool job's reference is let go on the main thread, so it is still counted here.
        EXPECT_EQ(manager->pendingInits(), kind.expected ? 0 : 1);
        EXPECT_TRUE(waitFor([this] { return manager->pendingInits() == 0; }));
        EXPECT_EQ(item->initState(), 3);
    }
}

} // namespace
} // namespace mediacmdtest
