#include "cdisplaytopology.h"

#include "cenginelog.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {
std::mutex displayTopologyLock;
int displayTopologySaved = -1;
bool displayTopologyHasSaved = false;
std::string displayTopologyProgram;

bool displayTopologyExecutable(const std::string &path)
{
    struct stat info{};
    return !path.empty() && path[0] == '/' && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}
} // namespace

int CDisplayTopology::extendMonitor(int extend)
{
    if (extend != 0) {
        {
            std::lock_guard<std::mutex> guard(displayTopologyLock);
            if (!displayTopologyHasSaved) {
                displayTopologySaved = currentTopology();
                displayTopologyHasSaved = true;
            }
        }
        if (currentTopology() == 4)
            return 0;
        return switchTo(4);
    }
    int saved;
    {
        std::lock_guard<std::mutex> guard(displayTopologyLock);
        saved = displayTopologySaved;
    }
    if (saved == 4)
        return 0;
    return switchTo(saved);
}

bool CDisplayTopology::readOutputs(std::vector<Output> *outputs)
{
    if (!outputs)
        return false;
    outputs->clear();
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    bool ok = XRRQueryExtension(display, &eventBase, &errorBase) && XRRQueryVersion(display, &major, &minor) &&
              (major > 1 || (major == 1 && minor >= 3));
    if (ok) {
        const Window root = DefaultRootWindow(display);
        XRRScreenResources *resources = XRRGetScreenResourcesCurrent(display, root);
        const RROutput primary = XRRGetOutputPrimary(display, root);
        ok = resources != nullptr;
        for (int i = 0; resources && i < resources->noutput; ++i) {
            XRROutputInfo *info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
            if (!info)
                continue;
            if (info->connection == RR_Connected) {
                Output output;
                output.name.assign(info->name, static_cast<size_t>(info->nameLen));
                output.primary = resources->outputs[i] == primary;
                output.active = info->crtc != 0;
                if (info->crtc) {
                    if (XRRCrtcInfo *crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
                        output.x = crtc->x;
                        output.y = crtc->y;
                        XRRFreeCrtcInfo(crtc);
                    }
                }
                if (output.primary)
                    outputs->insert(outputs->begin(), output);
                else
                    outputs->push_back(output);
            }
            XRRFreeOutputInfo(info);
        }
        if (resources)
            XRRFreeScreenResources(resources);
    }
    XCloseDisplay(display);
    // Without a primary output the first connected one counts as primary
    if (!outputs->empty() && !(*outputs)[0].primary)
        (*outputs)[0].primary = true;
    return ok;
}

int CDisplayTopology::topologyOf(const std::vector<Output> &outputs)
{
    if (outputs.empty())
        return -1;
    std::vector<const Output *> active;
    for (const Output &output : outputs)
        if (output.active)
            active.push_back(&output);
    if (active.empty())
        return -1;
    if (active.size() == 1)
        return active[0] == &outputs[0] ? 1 : 8;
    for (size_t i = 1; i < active.size(); ++i)
        if (active[i]->x != active[0]->x || active[i]->y != active[0]->y)
            return 4;
    return 2;
}

int CDisplayTopology::currentTopology()
{
    std::vector<Output> outputs;
    if (!readOutputs(&outputs))
        return -1;
    return topologyOf(outputs);
}

std::vector<std::string> CDisplayTopology::switchArguments(int topology, const std::vector<Output> &outputs)
{
    if (outputs.empty())
        return {};
    const std::string &first = outputs[0].name;
    if (topology == 1) {
        std::vector<std::string> args{"--output", first, "--auto"};
        for (size_t i = 1; i < outputs.size(); ++i) {
            args.push_back("--output");
            args.push_back(outputs[i].name);
            args.push_back("--off");
        }
        return args;
    }
    if (outputs.size() < 2)
        return {};
    const std::string &second = outputs[1].name;
    switch (topology) {
    case 2:
        return {"--output", first, "--auto", "--output", second, "--auto", "--same-as", first};
    case 4:
        return {"--output", first, "--auto", "--output", second, "--auto", "--right-of", first};
    case 8:
        return {"--output", second, "--auto", "--output", first, "--off"};
    default:
        return {};
    }
}

int CDisplayTopology::switchTo(int topology)
{
    if (topology != 1 && topology != 2 && topology != 4 && topology != 8)
        return 0;
    std::vector<Output> outputs;
    if (!readOutputs(&outputs) || outputs.empty())
        return 0;
    if (topologyOf(outputs) == topology)
        return 1;
    const std::vector<std::string> arguments = switchArguments(topology, outputs);
    if (arguments.empty()) {
        CEngineLog::logToHost("ExtendMonitor: topology %d needs two displays", topology);
        return 0;
    }
    const int status = runProgram(program(), arguments);
    if (status != 0) {
        CEngineLog::logToHost("ExtendMonitor: xrandr answered %d for topology %d", status, topology);
        return 0;
    }
    return 1;
}

void CDisplayTopology::setProgram(const std::string &absolutePath)
{
    std::lock_guard<std::mutex> guard(displayTopologyLock);
    displayTopologyProgram = absolutePath;
}

std::string CDisplayTopology::program()
{
    {
        std::lock_guard<std::mutex> guard(displayTopologyLock);
        if (!displayTopologyProgram.empty())
            return displayTopologyProgram;
    }
    const char *path = std::getenv("PATH");
    std::string folders = path && path[0] ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only absolute folders: a relative PATH entry would depend on the working directory
        if (!folder.empty() && folder[0] == '/' && displayTopologyExecutable(folder + "/xrandr"))
            return folder + "/xrandr";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "/usr/bin/xrandr";
}

int CDisplayTopology::runProgram(const std::string &path, const std::vector<std::string> &arguments)
{
    if (!displayTopologyExecutable(path))
        return -1;
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    // xrandr finishes in well under a second; give up waiting after 10 s
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0)
            return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CDisplayTopology::savedTopology()
{
    std::lock_guard<std::mutex> guard(displayTopologyLock);
    return displayTopologySaved;
}

void CDisplayTopology::forgetSaved()
{
    std::lock_guard<std::mutex> guard(displayTopologyLock);
    displayTopologySaved = -1;
    displayTopologyHasSaved = false;
}
