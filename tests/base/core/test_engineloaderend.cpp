// The engine loader's end on the real engine library: the program's own loader ended by the
// release list, and a second loader of the same engine (a test fixture's own) ended before it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>

#include "engine/core/ivideoplayercom.h"
#include "base/core/iengineaccess.h"
#include "base/core/zreleaselist.h"
#include "app/approot/zvideoplayerloader.h"
#include "zvtestenv.h"

namespace {

// The program's start and end: the loader as the program makes it, the one the lower layers
// reach through the wiring's lookups, a second loader of the same engine made and ended while it
// runs, then the release list, after which the lookups answer none.
int programStartAndEnd()
{
    ZVideoPlayerLoader *loader = ZVideoPlayerLoader::instance();
    if (!loader || !loader->engine())
        return 3;
    if (engineAccess() != loader || activeEngineAccess() != loader || engineInUse() != loader->engine())
        return 5;
    {
        ZVideoPlayerLoader second(loader->libraryPath());
        if (second.engine() != loader->engine())
            return 4;
    }
    ReleaseZorvane();
    if (engineAccess() || activeEngineAccess())
        return 6;
    return 0;
}

const zvtest::ChildRole programRole("engine-loader-program", &programStartAndEnd);

} // namespace

TEST(EngineLoaderEnd, ASecondLoaderOfTheEngineEndsAndTheFirstStillDrivesIt)
{
    auto first = std::make_unique<ZVideoPlayerLoader>(ZVideoPlayerLoader::defaultLibraryPath());
    ASSERT_NE(first->engine(), nullptr) << qPrintable(first->libraryPath());
    {
        ZVideoPlayerLoader second(first->libraryPath());
        ASSERT_EQ(second.engine(), first->engine()) << "one engine a process";
    }
    int32_t adapters = -1;
    EXPECT_EQ(first->engine()->GetAdapterCount(&adapters), S_OK);
    EXPECT_GT(adapters, 0);
    first.reset();
}

TEST(EngineLoaderEnd, TheProgramsLoaderEndsThroughTheReleaseListAfterASecondOne)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZV_TEST_CHILD"), QStringLiteral("engine-loader-program"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(180000)) << "the program's end did not come";
    const QByteArray errors = child.readAllStandardError();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.right(4000).constData();
    EXPECT_EQ(child.exitCode(), 0) << errors.right(4000).constData();
    EXPECT_FALSE(errors.contains("Sanitizer")) << errors.right(4000).constData();
}
