#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The display topology of the X server through XRandR: read with libXrandr, switched by the
// xrandr program (started with an argument list, never a shell).
// Topology codes: 1 internal (primary display only), 2 clone, 4 extend, 8 external (secondary
// display only), -1 unknown.
class CDisplayTopology
{
public:
    struct Output
    {
        std::string name;
        bool primary = false;
        bool active = false;
        int32_t x = 0;
        int32_t y = 0;
    };

    // ExtendMonitor: extend != 0 saves the topology found at the first call and switches to
    // extend (0 when it already extends); 0 switches back to the saved topology (0 when that
    // was extend). The switch answers 1 when done or nothing had to change, 0 on failure.
    static int extendMonitor(int extend);

    // The connected outputs of the display named by DISPLAY, primary first; false without a
    // display or RandR.
    static bool readOutputs(std::vector<Output> *outputs);
    static int topologyOf(const std::vector<Output> &outputs);
    static int currentTopology();
    // The xrandr arguments that switch the first two outputs to the topology; empty when the
    // topology cannot be made with these outputs.
    static std::vector<std::string> switchArguments(int topology, const std::vector<Output> &outputs);
    static int switchTo(int topology);

    // The xrandr program (absolute path); by default found on PATH.
    static void setProgram(const std::string &absolutePath);
    static std::string program();
    // Runs the program with the arguments; its exit status, or -1 when it could not run.
    static int runProgram(const std::string &path, const std::vector<std::string> &arguments);

    // The saved topology (-1 until the first extendMonitor(1)); forgetSaved() is for tests.
    static int savedTopology();
    static void forgetSaved();
};
