#include <QApplication>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "zvtestenv.h"

// Here beside the test runner: programs of the test support without tests (the gallery) do not
// link it
bool zvtest::runsAloneInProcess()
{
    return ::testing::UnitTest::GetInstance()->test_to_run_count() == 1;
}

int main(int argc, char **argv)
{
    zvtest::preparePrivateEnvironment();
    // The library's areas register their kinds, commands and hooks as the program's start does,
    // where a suite links the core library
    using WireFunc = void (*)();
    if (auto wire = reinterpret_cast<WireFunc>(::dlsym(RTLD_DEFAULT, "ZvWireModules")))
        wire();
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Zorvane Vox"));
    // The program's own shutdown, where a suite links the core library: the singletons the tests
    // (or a child role) made are released, the engine among them, so no engine thread outlives the
    // objects it uses when the exit handlers destroy them.
    const auto releaseAll = [] {
        using ReleaseFunc = void (*)();
        if (auto release = reinterpret_cast<ReleaseFunc>(::dlsym(RTLD_DEFAULT, "ReleaseZorvane")))
            release();
    };
    int childStatus = 0;
    if (zvtest::runAskedChildRole(&childStatus)) {
        releaseAll();
        return childStatus;
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    releaseAll();
    return status;
}
