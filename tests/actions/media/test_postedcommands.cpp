#include <gtest/gtest.h>

#include <QCoreApplication>

#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediarename.h"
#include "model/media/zmediagroup.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"

namespace mediacmdtest {
namespace {

class PostedCommands : public MediaCommandTest
{
};

// Creating an item lets queued events run inside the redo; a command that arrives while a creation
// runs at once (as the import runs it) waits until the creation has ended.
TEST_F(PostedCommands, ACommandPostedDuringACreationRunsAfterIt)
{
    const struct
    {
        const char *name;
        bool received;
    } cases[] = {{"posted here", false}, {"received", true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const QStringList paths{makeClip(QStringLiteral("a%1.mp4").arg(each.received), "silent"),
                                makeClip(QStringLiteral("b%1.mp4").arg(each.received), "silent")};
        const QStringList guids{ZSafeObjectRegistry::createGuid(), ZSafeObjectRegistry::createGuid()};
        ZCMD::ZCommandPtr rename(new CmdImpl::Media::Rename(guids.at(1), QStringLiteral("renamed")));
        if (each.received) {
            ZSDNetwork::instance()->setRole(4);
            ZCMD::postCommandFromPack(rename->type(), rename->pack().clone(),
                                      ZCMD::ZCommandOrigin{QStringLiteral("master"), 2, true});
        } else {
            ZCMD::postCommand(rename);
        }
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(media->guid(), paths, guids, -1)));
        ASSERT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return manager->findItem(guids.at(1)) && ZCMD::pendingCommands().isEmpty()
                && ZCMD::ZCommandManager::instance()->heldCount() == 0;
        }));
        QCoreApplication::processEvents();
        ZSDNetwork::instance()->setRole(2);
        ZMediaItemBase *second = manager->findItem(guids.at(1));
        ASSERT_TRUE(second);
        EXPECT_EQ(second->name(), QStringLiteral("renamed")) << "the rename ran after the item existed";
    }
}

TEST_F(PostedCommands, HeldCallsKeepTheirOrderAndOutsideACommandRunAtOnce)
{
    ZCMD::ZCommandManager *commands = ZCMD::ZCommandManager::instance();
    QStringList log;
    commands->runPosted([&log] { log << "direct"; });
    EXPECT_EQ(log, QStringList{"direct"});

    // A command whose redo lets the posted calls run.
    class Pump : public ZCMD::ZCommandAction
    {
    public:
        explicit Pump(QStringList &log) : m_log(log) {}
        int type() const override { return 99001; }
        void redo() override
        {
            // The held calls run after the command is gone: they keep the log, not the command
            QStringList *log = &m_log;
            for (const char *name : {"first", "second"}) {
                ZCMD::postToMainThread([log, name] {
                    ZCMD::ZCommandManager::instance()->runPosted([log, name] { *log << name; });
                });
            }
            QCoreApplication::processEvents();
            m_log << "redo end";
        }

    private:
        QStringList &m_log;
    };
    log.clear();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new Pump(log)));
    EXPECT_EQ(log, QStringList{"redo end"});
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return commands->heldCount() == 0;
    }));
    EXPECT_EQ(log, (QStringList{"redo end", "first", "second"}));
}

} // namespace
} // namespace mediacmdtest
