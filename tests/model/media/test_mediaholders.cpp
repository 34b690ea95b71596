// Playback objects and their holders on the real engine: sharing, the last release, double
// takes, notifications and the states.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <tuple>

#include "engine/core/izorvanefile.h"
#include "mediafixture.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "app/approot/zvideoplayerloader.h"

using namespace mediatest;

namespace {

class PlainSingleItem : public ZCoreSingleCoreMediaItemBase
{
public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &) override {}
};

class MediaHolders : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        clip = makeClip("clip.mp4", "video");
        ASSERT_FALSE(clip.isEmpty());
    }
    template <class T>
    T *registered(int type = 1)
    {
        auto record = std::make_shared<st_MediaInfoStru>();
        record->type = type;
        record->path = clip;
        auto *item = new T(record);
        EXPECT_TRUE(ZMediaManager::instance()->registerCreatedItem(item));
        return item;
    }
    static void settle() { QCoreApplication::sendPostedEvents(); }
    QString clip;
};

} // namespace

TEST_F(MediaHolders, TheSecondReleaseOfTwoHoldersUnregistersAndDeletes)
{
    Recorder recorder({1614, 1615});
    auto *item = registered<PlainFileItem>();
    Holder first;
    Holder second;
    IZorvaneMedia *core = first.createCore(item, 0);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(second.attachCore(item, core, 0), core);
    EXPECT_EQ(item->usersOfCore(core), (QList<ZCoreMediaUser *>{&first, &second}));
    EXPECT_EQ(ZMediaManager::instance()->itemOfCore(core).get(), item);
    settle();
    EXPECT_EQ(recorder.payloads(1614), QList<const void *>{static_cast<IZorvaneRenderObject *>(core)});

    first.releaseCore(item, core);
    settle();
    EXPECT_EQ(recorder.count(1615), 0) << "the first release leaves the object alive";
    EXPECT_TRUE(item->hasCore());

    second.releaseCore(item, core);
    settle();
    EXPECT_EQ(recorder.payloads(1615), QList<const void *>{static_cast<IZorvaneRenderObject *>(core)});
    EXPECT_FALSE(item->hasCore());
    EXPECT_EQ(ZMediaManager::instance()->itemOfCore(core), nullptr);
    EXPECT_TRUE(second.holdings().isEmpty());
}

TEST_F(MediaHolders, ADoubleTakeNeedsTwoReleasesAndSingleItemsShareOneObject)
{
    auto *single = registered<PlainSingleItem>(0x80);
    Holder holder;
    Holder other;
    IZorvaneMedia *core = holder.createCore(single, 0);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(holder.createCore(single, 0), core) << "one object for all";
    EXPECT_EQ(other.createCore(single, 0), core);
    EXPECT_EQ(single->usersOfCore(core), (QList<ZCoreMediaUser *>{&holder, &holder, &other}));
    other.releaseCore(single, core);
    holder.releaseCore(single, core);
    EXPECT_TRUE(single->hasCore()) << "one release of a double take leaves the hold";
    holder.releaseCore(single, core);
    EXPECT_FALSE(single->hasCore());
    EXPECT_EQ(ZMediaManager::instance()->itemOfCore(core), nullptr);
}

TEST_F(MediaHolders, KeepOpenHoldsTheObjectWithoutCountingAsUse)
{
    auto *single = registered<PlainSingleItem>(0x20);
    single->setKeepCoreOpen(true);
    IZorvaneMedia *core = single->singleCore();
    ASSERT_NE(core, nullptr) << "the item holds its own object";
    EXPECT_FALSE(single->hasCore()) << "only its own hold: not in use";
    Holder holder;
    EXPECT_EQ(holder.createCore(single, 0), core);
    EXPECT_TRUE(single->hasCore());
    EXPECT_FALSE(ZMediaManager::instance()->removeItem(single)) << "in use";
    single->setKeepCoreOpen(false);
    EXPECT_EQ(single->singleCore(), core) << "the other holder still has it";
    holder.releaseCore(single, core);
    EXPECT_EQ(single->singleCore(), nullptr);

    // Kept open while another holder has the object: the item does not become a holder.
    IZorvaneMedia *again = holder.createCore(single, 0);
    single->setKeepCoreOpen(true);
    EXPECT_EQ(single->usersOfCore(again), QList<ZCoreMediaUser *>{&holder});
    holder.releaseCore(single, again);
    EXPECT_EQ(single->singleCore(), nullptr);
}

TEST_F(MediaHolders, IdleHookRunsForAnUnknownReleaseOfAnIdleCreator)
{
    auto *item = registered<PlainFileItem>();
    int idle = 0;
    item->setIdleHook([&idle](ZCoreMediaCreator *) { ++idle; });
    Holder holder;
    item->releaseCoreFor(&holder, reinterpret_cast<IZorvaneMedia *>(&holder));
    EXPECT_EQ(idle, 1);
    holder.watch(item);
    holder.unwatch(item);
    EXPECT_EQ(idle, 2) << "the last watcher gone";
}

TEST_F(MediaHolders, StatesNotifyWatchersEvenWhenUnchanged)
{
    auto *item = registered<PlainFileItem>();
    ASSERT_TRUE(waitFor([] { return ZMediaManager::instance()->pendingInits() == 0; })) << "its own start";
    Holder watcher;
    Holder holder;
    watcher.watch(item);
    IZorvaneMedia *core = holder.createCore(item, 0);
    QSignalSpy changed(item, &ZCoreMediaCreator::initStateChangedSignal);
    item->setInitState(item->initState());
    item->setInitState(item->initState());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(watcher.initStates, QList<int>({3, 3}));
    EXPECT_TRUE(holder.initStates.isEmpty()) << "holders that do not watch are not told";
    item->setSourceState(6);
    EXPECT_EQ(watcher.sourceStates, QList<int>{6});
    EXPECT_EQ(holder.sourceStates, QList<int>{6});
    EXPECT_EQ(item->findUser(nullptr, [&](ZCoreMediaUser *u) { return u == &holder; }), &holder);
    holder.releaseCore(item, core);
    watcher.unwatch(item);
}

TEST_F(MediaHolders, PlayStatesReachTheHoldersStillHolding)
{
    auto *item = registered<PlainFileItem>();
    Holder first;
    Holder second;
    IZorvaneMedia *core = first.createCore(item, 0);
    second.attachCore(item, core, 0);
    first.onNotify = [&] { second.releaseCore(item, core); };
    auto *file = dynamic_cast<IZorvaneFile *>(core);
    ASSERT_NE(file, nullptr);
    zmsg::sendTo<ZMsg::FileState>(item, std::make_tuple(PS_PAUSED, file), true);
    IZorvaneFile *stranger = reinterpret_cast<IZorvaneFile *>(&first);
    zmsg::sendTo<ZMsg::FileState>(item, std::make_tuple(PS_PAUSED, stranger), true);
    QCoreApplication::sendPostedEvents(item);
    EXPECT_EQ(first.notified, QList<int>{PS_PAUSED});
    EXPECT_TRUE(second.notified.isEmpty()) << "released while an earlier holder was told";
    first.onNotify = nullptr;

    // A playlist record for an object the item does not hold is dropped.
    zmsg::sendTo<ZMsg::PlaylistState>(item, ZVideoPlayerLoader::PlaylistRecord{9, &first, 2}, true);
    QCoreApplication::sendPostedEvents(item);
    EXPECT_EQ(first.notified, QList<int>{PS_PAUSED});
    first.releaseCore(item, core);
}

TEST_F(MediaHolders, APlaylistRecordForAnItemThatGoesBeforeItArrivesIsFreed)
{
    // Under the leak checker: the record travels inside the event, which Qt frees with the item.
    auto record = std::make_shared<st_MediaInfoStru>();
    record->type = 1;
    record->path = clip;
    auto *item = new PlainFileItem(record);
    int dummy = 0;
    zmsg::sendTo<ZMsg::PlaylistState>(item, ZVideoPlayerLoader::PlaylistRecord{9, &dummy, 2}, true);
    delete item;
    QCoreApplication::sendPostedEvents();
    SUCCEED();
}

// An item takes 1616 and 1617 while it lives and leaves both lists when it goes, also when it
// goes before a broadcast of either id.
TEST_F(MediaHolders, AnItemIsSubscribedToItsPlayStatesUntilItGoes)
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    auto *kept = registered<PlainFileItem>();
    auto record = std::make_shared<st_MediaInfoStru>();
    record->type = 1;
    record->path = clip;
    auto *gone = new PlainFileItem(record);
    for (int id : {1616, 1617}) {
        EXPECT_TRUE(messages->receiversOf(id).contains(kept)) << id;
        EXPECT_TRUE(messages->receiversOf(id).contains(gone)) << id;
    }
    delete gone;
    for (int id : {1616, 1617}) {
        EXPECT_TRUE(messages->receiversOf(id).contains(kept)) << id;
        EXPECT_FALSE(messages->receiversOf(id).contains(gone)) << id;
    }
    EXPECT_TRUE(messages->idsOf(gone).isEmpty());
    // A broadcast of an object nobody holds reaches only the living and changes nothing
    IZorvaneFile *stranger = reinterpret_cast<IZorvaneFile *>(&record);
    zmsg::post<ZMsg::FileState>(nullptr, std::make_tuple(PS_PAUSED, stranger), false);
    zmsg::post<ZMsg::FileState>(nullptr, std::make_tuple(PS_PAUSED, stranger), true);
    settle();
    EXPECT_FALSE(kept->hasCore());
}

TEST_F(MediaHolders, ReleasingEverythingTellsTheHolders)
{
    Recorder recorder({1615});
    auto *item = registered<PlainFileItem>();
    Holder holder;
    IZorvaneMedia *a = holder.createCore(item, 0);
    IZorvaneMedia *b = holder.createCore(item, 0);
    ASSERT_NE(a, b) << "file items make one object per request";
    item->ZCoreMediaCreator::releaseAllCores();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(recorder.count(1615), 2);
    EXPECT_TRUE(holder.holdings().isEmpty()) << "no holder keeps naming a deleted object";
    holder.releaseAllCores();
}

namespace {

// An engine object of the test: counted, no engine behind it.
class CountedMedia : public IZorvaneMedia
{
public:
    HRESULT QueryInterface(REFIID, void **ppv) override
    {
        if (ppv)
            *ppv = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override
    {
        const uint32_t left = --refs;
        if (left == 0)
            delete this;
        return left;
    }
    std::atomic<uint32_t> refs{1};
};

// Makes counted objects from any thread; counts what is alive.
class CountingItem : public ZCoreFileMediaItemBase
{
public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;
    ~CountingItem() override
    {
        if (hasAnyCore())
            ZCoreMediaCreator::releaseAllCores();
    }
    IZorvaneMedia *createCoreMedia(int) override
    {
        ++alive;
        return new CountedMedia;
    }
    bool deleteCoreMedia(IZorvaneMedia *core) override
    {
        --alive;
        core->Release();
        return true;
    }
    long openCore(IZorvaneMedia *) override { return 0; }
    void updateFromPack(const ZDataPack &) override {}
    std::atomic<int> alive{0};
};

} // namespace

TEST_F(MediaHolders, HoldersOnSeveralThreadsTakeAndReleaseWithoutDeadlock)
{
    auto record = std::make_shared<st_MediaInfoStru>();
    record->type = 0x20000000;
    auto *item = new CountingItem(record);
    ASSERT_TRUE(ZMediaManager::instance()->registerCreatedItem(item));
    std::atomic<bool> failed{false};
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        threads << QThread::create([item, &failed] {
            Holder own;
            for (int i = 0; i < 300; ++i) {
                IZorvaneMedia *core = own.createCore(item, 0);
                if (!core || ZMediaManager::instance()->itemOfCore(core).get() != item)
                    failed = true;
                Holder sharer;
                sharer.attachCore(item, core, 0);
                own.releaseCore(item, core);
                sharer.releaseAllCores();
            }
        });
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        EXPECT_TRUE(thread->wait(60000)) << "no deadlock";
        delete thread;
    }
    EXPECT_FALSE(failed.load());
    EXPECT_EQ(item->alive.load(), 0) << "every object deleted by its last release";
    EXPECT_FALSE(item->hasCore());
    QCoreApplication::sendPostedEvents();
}
