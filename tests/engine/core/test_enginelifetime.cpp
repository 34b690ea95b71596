// Lifetimes of engine objects through the shared COM-style base: two threads that release the
// last references of one object at the same moment free it exactly once, and an object with a
// thread of its own leaves through that thread.

#include "engine/playback/caudiomixer.h"
#include "engine/core/cbaseobject.h"
#include "engine/core/ceffectinstance.h"
#include "engine/playback/cffplay.h"
#include "engine/core/cfilerender.h"
#include "engine/core/cndioutput.h"
#include "engine/core/coutput.h"
#include "engine/core/cplaylist.h"
#include "engine/core/cprogramrender.h"
#include "engine/core/crenderframe.h"
#include "engine/core/crenderitem.h"
#include "engine/core/crendertarget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Runs release on two threads that start together.
void releaseTwiceAtOnce(const std::function<void()> &release)
{
    std::atomic<int> ready{0};
    auto run = [&] {
        ++ready;
        while (ready.load() < 2) {
        }
        release();
    };
    std::thread first(run);
    std::thread second(run);
    first.join();
    second.join();
}

bool lifetimeEventually(const std::function<bool()> &condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A media file object that reports its destruction and the thread it ran on.
class WatchedFileRender : public CFileRender
{
public:
    WatchedFileRender(std::atomic<int> *destroyed, std::atomic<bool> *onOwnThread)
        : m_destroyed(destroyed), m_onOwnThread(onOwnThread)
    {
    }
    ~WatchedFileRender() override
    {
        m_onOwnThread->store(threadId() != 0 && CThread::currentThreadId() == threadId());
        ++*m_destroyed;
    }

private:
    std::atomic<int> *m_destroyed;
    std::atomic<bool> *m_onOwnThread;
};

} // namespace

TEST(EngineLifetime, TwoLastReleasesOfAMediaFileFreeItOnceThroughItsOwnThread)
{
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> destroyed{0};
        std::atomic<bool> onOwnThread{false};
        const int32_t live = CBaseObject::liveObjects();
        auto *file = new WatchedFileRender(&destroyed, &onOwnThread);
        // Choosing a source starts the object's thread
        ASSERT_EQ(file->OpenDevice(0, u"zv-no-device"), S_OK);
        ASSERT_TRUE(lifetimeEventually([&] { return file->threadId() != 0; }));
        EXPECT_EQ(file->AddRef(), 2u);
        releaseTwiceAtOnce([file] { file->Release(); });
        ASSERT_TRUE(lifetimeEventually([&] { return destroyed.load() >= 1; }));
        EXPECT_EQ(destroyed.load(), 1);
        EXPECT_TRUE(onOwnThread.load()) << "the object's thread closed and deleted it";
        // The count drops in the base destructor, after the watched one has run
        ASSERT_TRUE(lifetimeEventually([&] { return CBaseObject::liveObjects() <= live; }));
        EXPECT_EQ(CBaseObject::liveObjects(), live);
        if (HasFailure())
            break;
    }
}

TEST(EngineLifetime, TwoLastReleasesOfEveryEngineObjectFreeItOnce)
{
    struct Kind
    {
        const char *name;
        std::function<CBaseObject *()> make;
    };
    const Kind kinds[] = {
        {"media file", [] { return static_cast<CBaseObject *>(new CFileRender); }},
        {"playlist", [] { return static_cast<CBaseObject *>(new CPlaylist); }},
        {"program", [] { return static_cast<CBaseObject *>(new CProgramRender); }},
        {"render item", [] { return static_cast<CBaseObject *>(new CRenderItem); }},
        {"render target", [] { return static_cast<CBaseObject *>(new CRenderTarget); }},
        {"frame", [] { return static_cast<CBaseObject *>(new CRenderFrame); }},
        {"effect instance", [] { return static_cast<CBaseObject *>(new CEffectInstance(u"Invert")); }},
        {"output", [] { return static_cast<CBaseObject *>(new COutput); }},
        {"NDI output", [] { return static_cast<CBaseObject *>(new CNdiOutput); }},
        {"audio mixer", [] { return static_cast<CBaseObject *>(new CAudioMixer); }},
        {"preview player", [] { return static_cast<CBaseObject *>(new CFFPlay); }},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (int round = 0; round < 50; ++round) {
            const int32_t live = CBaseObject::liveObjects();
            CBaseObject *object = kind.make();
            EXPECT_EQ(object->addRef(), 2u);
            std::atomic<int> zeros{0};
            releaseTwiceAtOnce([&] {
                if (object->Release() == 0)
                    ++zeros;
            });
            EXPECT_EQ(zeros.load(), 1) << "exactly one release took the last reference";
            ASSERT_TRUE(lifetimeEventually([&] { return CBaseObject::liveObjects() <= live; }));
            EXPECT_EQ(CBaseObject::liveObjects(), live) << "freed exactly once";
        }
    }
}
