// Starting a player: the program and its arguments, the process id the transfer keeps, and a
// second start that changes nothing.
#include <QFileInfo>

#include "bridgefixture.h"
#include "model/media/browserparams.h"
#include "kinds/bridge/zbrowsertransfer.h"
#include "kinds/bridge/zofficetransfer.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "base/common/zsystemutils.h"

namespace {
// The process id in the name of a run's record ("<program>-<pid>.rec").
qint64 recordedPid(const PlayerRun &run)
{
    return QFileInfo(run.file).completeBaseName().section(QLatin1Char('-'), -1).toLongLong();
}
} // namespace

TEST_F(BridgeTest, ATransferStartsItsPlayerOnceAndKeepsItsProcessId)
{
    // Nobody listens under this name: the players end unconnected.
    const QString nowhere = ZPlayerProtocol::newKey();
    const QStringList unconnected = {QStringLiteral("connect"), QStringLiteral("wait-end 1000")};
    players->install(QStringLiteral("PageHost"), unconnected);
    players->install(QStringLiteral("DocHost"), unconnected);
    ZDesktopHandle desktop = nullptr;
    openOrCreateDesktop(&desktop, QStringLiteral("office-start"));
    ASSERT_NE(desktop, nullptr);

    auto page = std::make_unique<ZBrowserTransfer>(BrowserParams());
    const QString pageKey = ZPlayerProtocol::newKey();
    page->start({nowhere, pageKey});
    page->start({QStringLiteral("second"), QStringLiteral("list"), QStringLiteral("ignored")});
    auto office = std::make_unique<ZOfficeTransfer>(2, QStringLiteral("/d.pptx"), QStringLiteral("/c"), desktop);
    const QString officeKey = ZPlayerProtocol::newKey();
    office->start({QStringLiteral("Zorvane"), nowhere, officeKey});
    office->start({QStringLiteral("Zorvane"), nowhere, ZPlayerProtocol::newKey()});

    ASSERT_TRUE(players->waitRuns(QStringLiteral("PageHost"), 1, true, 10000));
    ASSERT_TRUE(players->waitRuns(QStringLiteral("DocHost"), 1, true, 10000));
    const QList<PlayerRun> pages = players->runs(QStringLiteral("PageHost"));
    const QList<PlayerRun> offices = players->runs(QStringLiteral("DocHost"));
    ASSERT_EQ(pages.size(), 1) << "started once";
    ASSERT_EQ(offices.size(), 1) << "started once";
    EXPECT_EQ(pages.first().args, (QStringList{nowhere, pageKey}));
    EXPECT_EQ(offices.first().args, (QStringList{QStringLiteral("Zorvane"), nowhere, officeKey}));
    EXPECT_EQ(offices.first().env.value(QStringLiteral("ZV_DESKTOP")), QStringLiteral("office-start"));
    EXPECT_EQ(pages.first().end, QStringLiteral("unconnected"));
    EXPECT_GT(page->processId(), 0);
    EXPECT_EQ(page->processId(), recordedPid(pages.first()));
    EXPECT_GT(office->processId(), 0);
    EXPECT_EQ(office->processId(), recordedPid(offices.first()));
    EXPECT_NE(page->processId(), office->processId());
    page.reset();
    office.reset();
    closeDesktop(desktop);
}
