// Display topology through XRandR: reading outputs, the xrandr argument list, and a run on the
// test X server.

#include "engine/core/cdisplaytopology.h"
#include "enginehost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

CDisplayTopology::Output topologyOutput(const char *name, bool primary, bool active, int x, int y)
{
    CDisplayTopology::Output output;
    output.name = name;
    output.primary = primary;
    output.active = active;
    output.x = x;
    output.y = y;
    return output;
}

} // namespace

TEST(EngineTopology, TopologyOfTheOutputs)
{
    using O = std::vector<CDisplayTopology::Output>;
    struct Case
    {
        const char *what;
        O outputs;
        int topology;
    };
    const Case cases[] = {
        {"none", O{}, -1},
        {"primary only", O{topologyOutput("HDMI-1", true, true, 0, 0)}, 1},
        {"primary of two", O{topologyOutput("HDMI-1", true, true, 0, 0), topologyOutput("DP-1", false, false, 0, 0)}, 1},
        {"secondary only", O{topologyOutput("HDMI-1", true, false, 0, 0), topologyOutput("DP-1", false, true, 0, 0)}, 8},
        {"clone", O{topologyOutput("HDMI-1", true, true, 0, 0), topologyOutput("DP-1", false, true, 0, 0)}, 2},
        {"extend", O{topologyOutput("HDMI-1", true, true, 0, 0), topologyOutput("DP-1", false, true, 1920, 0)}, 4},
        {"nothing active", O{topologyOutput("HDMI-1", true, false, 0, 0)}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CDisplayTopology::topologyOf(c.outputs), c.topology) << c.what;
}

TEST(EngineTopology, SwitchArguments)
{
    const std::vector<CDisplayTopology::Output> two{topologyOutput("eDP-1", true, true, 0, 0),
                                                    topologyOutput("HDMI-1", false, false, 0, 0)};
    using A = std::vector<std::string>;
    EXPECT_EQ(CDisplayTopology::switchArguments(4, two),
              (A{"--output", "eDP-1", "--auto", "--output", "HDMI-1", "--auto", "--right-of", "eDP-1"}));
    EXPECT_EQ(CDisplayTopology::switchArguments(2, two),
              (A{"--output", "eDP-1", "--auto", "--output", "HDMI-1", "--auto", "--same-as", "eDP-1"}));
    EXPECT_EQ(CDisplayTopology::switchArguments(1, two), (A{"--output", "eDP-1", "--auto", "--output", "HDMI-1", "--off"}));
    EXPECT_EQ(CDisplayTopology::switchArguments(8, two), (A{"--output", "HDMI-1", "--auto", "--output", "eDP-1", "--off"}));
    EXPECT_TRUE(CDisplayTopology::switchArguments(-1, two).empty());
    const std::vector<CDisplayTopology::Output> one{topologyOutput("screen", true, true, 0, 0)};
    EXPECT_TRUE(CDisplayTopology::switchArguments(4, one).empty()) << "extend needs two displays";
    EXPECT_EQ(CDisplayTopology::switchArguments(1, one), (A{"--output", "screen", "--auto"}));
}

TEST(EngineTopology, TheProgramGetsItsArgumentsWithoutAShell)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zvtopology-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "fake-xrandr").string();
    const std::string record = (folder / "args").string();
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record << "'; done\nexit 3\n";
    }
    ::chmod(script.c_str(), 0700);
    const std::vector<std::string> arguments{"--output", "$(touch " + (folder / "pwned").string() + ")", "a b;c"};
    EXPECT_EQ(CDisplayTopology::runProgram(script, arguments), 3);
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "--output\n$(touch " + (folder / "pwned").string() + ")\na b;c\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned")) << "arguments are never run by a shell";
    EXPECT_EQ(CDisplayTopology::runProgram("fake-xrandr", arguments), -1) << "relative paths are refused";
    EXPECT_EQ(CDisplayTopology::runProgram((folder / "missing").string(), arguments), -1);
    std::filesystem::remove_all(folder);
}

TEST(EngineTopology, ExtendMonitorOnTheTestServer)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the suite runs against the shared X server";
    ReelboxLibrary &lib = ReelboxLibrary::get();
    ASSERT_NE(lib.extendMonitor, nullptr);
    IReelboxTestHooks *hooks = lib.testHooks();
    hooks->ForgetSavedTopology();
    EXPECT_EQ(hooks->SavedTopology(), -1);

    std::vector<CDisplayTopology::Output> outputs;
    ASSERT_TRUE(CDisplayTopology::readOutputs(&outputs));
    ASSERT_EQ(outputs.size(), 1u) << "Xvfb has one output per screen";
    EXPECT_TRUE(outputs[0].active);
    EXPECT_EQ(CDisplayTopology::currentTopology(), 1);
    // The xrandr program itself runs against the server with the argument list
    const std::string xrandr = CDisplayTopology::program();
    ASSERT_EQ(xrandr[0], '/') << "started by absolute path";
    EXPECT_EQ(CDisplayTopology::runProgram(xrandr, CDisplayTopology::switchArguments(1, outputs)), 0);
    EXPECT_NE(CDisplayTopology::runProgram(xrandr, {"--output", "no-such-output", "--bogus-option"}), 0);

    // One display cannot extend: the switch fails and the desktop stays as it was
    EXPECT_EQ(lib.extendMonitor(1), 0);
    EXPECT_EQ(hooks->SavedTopology(), 1);
    EXPECT_EQ(lib.extendMonitor(1), 0);
    EXPECT_EQ(hooks->SavedTopology(), 1) << "saved only at the first call";
    // Back to the saved topology: nothing has to change
    EXPECT_EQ(lib.extendMonitor(0), 1);
    EXPECT_EQ(CDisplayTopology::currentTopology(), 1);
    hooks->ForgetSavedTopology();
}

TEST(EngineTopology, WithoutADisplayNothingCanBeSwitched)
{
    const char *display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    ReelboxLibrary &lib = ReelboxLibrary::get();
    lib.testHooks()->ForgetSavedTopology();
    EXPECT_EQ(CDisplayTopology::currentTopology(), -1);
    // Before any extend the saved topology is -1, which cannot be switched to
    EXPECT_EQ(lib.extendMonitor(0), 0);
    EXPECT_EQ(lib.extendMonitor(1), 0);
    EXPECT_EQ(lib.testHooks()->SavedTopology(), -1) << "a failed read saves -1";
    EXPECT_EQ(lib.extendMonitor(0), 0);
    if (!saved.empty())
        ::setenv("DISPLAY", saved.c_str(), 1);
    lib.testHooks()->ForgetSavedTopology();
}
