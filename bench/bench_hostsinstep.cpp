// Two hosts of one group in step: two processes on 127.0.0.1, each the real engine with its own
// output window, the master's network clock serving the slave's. Both play one program of a clip
// whose pictures carry their number as 16 black and white blocks; each host reads back every
// frame its window presented, with the agreed clock's time of its presentation. The master runs
// the show: the play, after the main stretch a seek of the program, then a cut to a second
// program (its clip's numbers carry the top bit), each sent to the slave over its link and done
// by both at one time of the agreed clock two frames ahead (the middle of that frame's slot, as
// the program times a group's commands). Printed per case: the skew between the two hosts' first
// presentation of each picture (median, p99, max) for the play, after the seek and after the
// cut, as ratios to one frame period; the share of pictures both hosts showed (a picture one host
// showed and the other did not, or whose first showing its reader missed, is a miss); the time
// from the master's cut to each host's first picture of the new program; and the true skew, on
// the machine's steady clock less the slave's known offset, as a check of the agreed clock.
// Cases:
//   loopback      both on the machine's clocks, the clock's datagrams straight over loopback
//   offset        the slave in a time namespace of its own, its monotonic clock 1,000 s ahead
//   jitter        as offset, and the clock's datagrams through a relay of this program that holds
//                 each 2 ms +- 1 ms and drops 1 % (the command link stays direct)
//   rate          the slave's network clock running 50 ppm fast (its readings scaled), as a second
//                 machine's crystal would
// A case that needs a time namespace the machine does not allow says so and is skipped.
//   bench_hostsinstep [seconds of the main stretch, default 120] [case ...]
// ZV_BENCH_SMOKE=1 runs the jitter case with stretches of a few seconds, or exits 77 (skipped)
// when namespaces are not allowed.
#include "benchenginewindow.h"
#include "benchnumberclip.h"
#include "benchprocess.h"
#include "benchudprelay.h"
#include "engine/core/cengineclock.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/ptpclock.h"
#include "zvfreeport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kFps = 30;
constexpr double kPeriodMs = 1000.0 / kFps;
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kCutFlag = 1 << 15;
// Commands are done this many frames ahead on the agreed clock, as the program's commands to a
// group are: time for the link and the queues
constexpr int kLeadFrames = 2;

int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The agreed clock of this host in ns: the network clock with the slave's correction.
int64_t agreedNs()
{
    PTPClock *clock = CEngineClock::networkClock();
    return clock ? clock->localTimeNs() - clock->correctionOffsetNs() : 0;
}

// The agreed clock less the steady clock, read around one steady reading.
int64_t agreedMinusSteadyNs()
{
    const int64_t before = steadyNs();
    const int64_t agreed = agreedNs();
    const int64_t after = steadyNs();
    return agreed - (before + after) / 2;
}

bool sendLine(int socket, const std::string &line)
{
    const std::string text = line + "\n";
    return ::send(socket, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
}

// The next line from the socket within timeoutMs; empty on a timeout or a closed link.
std::string readLine(int socket, std::string &buffer, int timeoutMs)
{
    const int64_t end = steadyNs() + int64_t(timeoutMs) * 1000000;
    while (true) {
        const size_t newline = buffer.find('\n');
        if (newline != std::string::npos) {
            const std::string line = buffer.substr(0, newline);
            buffer.erase(0, newline + 1);
            return line;
        }
        const int64_t left = (end - steadyNs()) / 1000000;
        if (left <= 0)
            return std::string();
        pollfd p{socket, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char chunk[512];
        const ssize_t n = ::recv(socket, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return std::string();
        buffer.append(chunk, size_t(n));
    }
}

// One presented frame of a host's window: the picture's number and when it was presented.
struct Presented
{
    int number = -1;
    int64_t agreedNs = 0;
    int64_t steadyNs = 0;
};

// A host: the engine, its network clock in the group's mode, a window and the two programs.
class Host
{
public:
    explicit Host(bool master) : m_master(master) {}

    bool start(int clockPort, int xOffset)
    {
        m_com = benchenginewindow::start(&m_hooks, kFps, float(kFps), "bench-hosts-in-step");
        if (!m_com)
            return false;
        m_com->SetVerticalSync(0);
        m_com->SetPresentOnlyOnChange(0);
        m_com->SetClockSource(1);
        // As a group's hosts: the master serves the clock, the slave follows it
        m_com->SetRunMode(m_master ? 0 : 1);
        m_com->SetClockRunMode(m_master ? 0 : 1, "127.0.0.1", clockPort);
        m_target = benchenginewindow::openWindow(m_com, xOffset, kWidth, kHeight);
        return m_target != nullptr;
    }

    // A program of the clip on the window, paused at its start; hidden until it is cut to.
    bool addProgram(const std::string &clip, bool hidden, IZorvaneProgram **program, IZorvaneRenderItem **item)
    {
        return benchenginewindow::addProgram(m_com, m_target, clip, 160, 90, kWidth, kHeight, hidden, 1, program,
                                             item);
    }

    bool synced()
    {
        int32_t value = 0;
        m_com->IsClockSynced(&value);
        return value != 0;
    }

    // Reads every frame the window presents until stopped, keeping the first presentation of each
    // picture number (a frame after a frame not read is not counted: its picture may have shown
    // before).
    void readFrames()
    {
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        int64_t previousFrame = -1;
        int previousNumber = -1;
        while (!m_stop.load()) {
            int64_t presented = 0;
            int64_t frame = 0;
            if (!benchenginewindow::readFrame(m_hooks, m_target, pixels, kWidth, kHeight, &frame, &presented)) {
                // No surface yet: a read answers at once
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            if (frame == previousFrame)
                continue;
            const int64_t offset = agreedMinusSteadyNs();
            const int number = benchnumberclip::read(pixels, kWidth, kHeight);
            if (number >= 0 && number != previousNumber && previousFrame == frame - 1)
                m_presented.push_back({number, presented + offset, presented});
            ++m_framesRead;
            previousFrame = frame;
            previousNumber = number;
        }
    }

    void stop()
    {
        m_stop = true;
    }

    const std::vector<Presented> &presented() const { return m_presented; }
    long framesRead() const { return m_framesRead; }

    void close()
    {
        m_com->Close();
        m_com->Release();
    }

    IVideoPlayerCOM *com() { return m_com; }

private:
    bool m_master;
    CReelboxTestHooks *m_hooks = nullptr;
    IVideoPlayerCOM *m_com = nullptr;
    IZorvaneRenderTarget *m_target = nullptr;
    std::vector<Presented> m_presented;
    std::atomic<bool> m_stop{false};
    long m_framesRead = 0;
};

// What a host process is told on its command line.
struct HostArgs
{
    bool master = false;
    int clockPort = 0;
    int linkPort = 0;
    std::string clipA;
    std::string clipB;
    std::string log;
    double mainSeconds = 0;
    double afterSeconds = 0;
    int seekToMs = 0;
    int64_t ratePpb = 0;
};

// The master's schedule, or the slave's following of it; the frames go to the log file as
// "frame number agreedNs steadyNs", the master's commands as "cut|seek issuedAgreedNs dueMs".
int runHost(const HostArgs &args)
{
    Host host(args.master);
    if (!host.start(args.clockPort, args.master ? 0 : kWidth + 20)) {
        std::fprintf(stderr, "host: the engine or its window did not start\n");
        return 2;
    }
    // A crystal of its own: the network clock's local time runs fast
    if (args.ratePpb) {
        PTPClock *clock = CEngineClock::networkClock();
        if (!clock)
            return 2;
        clock->setRateOffsetPpb(args.ratePpb);
    }
    IZorvaneProgram *programA = nullptr;
    IZorvaneProgram *programB = nullptr;
    IZorvaneRenderItem *itemA = nullptr;
    IZorvaneRenderItem *itemB = nullptr;
    if (!host.addProgram(args.clipA, false, &programA, &itemA)
        || !host.addProgram(args.clipB, true, &programB, &itemB)) {
        std::fprintf(stderr, "host: a program did not load\n");
        return 2;
    }
    std::FILE *log = std::fopen(args.log.c_str(), "w");
    if (!log)
        return 2;
    std::thread reader([&host] { host.readFrames(); });
    int status = 0;
    const auto nowMs = [] { return agreedNs() / 1000000; };

    if (args.master) {
        // The link: the slave connects once its clock is synced and its programs are loaded
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        local.sin_port = htons(uint16_t(args.linkPort));
        const int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(listener, reinterpret_cast<sockaddr *>(&local), sizeof(local)) != 0 || ::listen(listener, 1) != 0) {
            std::fprintf(stderr, "master: the link port is taken\n");
            return 2;
        }
        pollfd p{listener, POLLIN, 0};
        const int slave = ::poll(&p, 1, 120000) > 0 ? ::accept(listener, nullptr, nullptr) : -1;
        std::string buffer;
        if (slave < 0 || readLine(slave, buffer, 120000) != "ready") {
            std::fprintf(stderr, "master: no slave\n");
            status = 2;
        } else {
            ::setsockopt(slave, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
            // Each command: to the slave, then done here, both at one time ahead
            const auto command = [&](const std::string &name, int64_t position) {
                const int64_t issued = agreedNs();
                int64_t due = 0;
                host.com()->GetAlignedFrameTime(kLeadFrames, &due);
                sendLine(slave, name + " " + std::to_string(position) + " " + std::to_string(due));
                if (name == "play") {
                    programA->Play(due);
                } else if (name == "seek") {
                    programA->Seek(position, due);
                    programA->Play(due);
                } else if (name == "cut") {
                    programB->PlayEx(&itemB, 1, due);
                    programA->Pause(due);
                }
                std::fprintf(log, "%s %lld %lld\n", name.c_str(), static_cast<long long>(issued),
                             static_cast<long long>(due));
            };
            const auto waitSeconds = [&](double seconds) {
                const int64_t end = nowMs() + int64_t(seconds * 1000);
                while (nowMs() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            };
            command("play", 0);
            waitSeconds(args.mainSeconds);
            command("seek", args.seekToMs);
            waitSeconds(args.afterSeconds);
            command("cut", 0);
            waitSeconds(args.afterSeconds);
            sendLine(slave, "quit 0 0");
            readLine(slave, buffer, 30000);
            ::close(slave);
        }
        ::close(listener);
    } else {
        for (int i = 0; i < 3000 && !host.synced(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int link = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        remote.sin_port = htons(uint16_t(args.linkPort));
        bool connected = false;
        for (int i = 0; i < 600 && !connected; ++i) {
            connected = ::connect(link, reinterpret_cast<sockaddr *>(&remote), sizeof(remote)) == 0;
            if (!connected)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!connected || !host.synced()) {
            std::fprintf(stderr, "slave: %s\n", connected ? "the clock did not sync" : "no master");
            status = 2;
        } else {
            const int yes = 1;
            ::setsockopt(link, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
            sendLine(link, "ready");
            std::string buffer;
            while (true) {
                const std::string line = readLine(link, buffer, 600000);
                char name[16] = {};
                long long position = 0;
                long long due = 0;
                if (line.empty() || std::sscanf(line.c_str(), "%15s %lld %lld", name, &position, &due) != 3)
                    break;
                const std::string what = name;
                if (what == "play") {
                    programA->Play(due);
                } else if (what == "seek") {
                    programA->Seek(position, due);
                    programA->Play(due);
                } else if (what == "cut") {
                    programB->PlayEx(&itemB, 1, due);
                    programA->Pause(due);
                } else {
                    sendLine(link, "bye");
                    break;
                }
            }
        }
        ::close(link);
    }
    host.stop();
    reader.join();
    for (const Presented &p : host.presented())
        std::fprintf(log, "frame %d %lld %lld\n", p.number, static_cast<long long>(p.agreedNs),
                     static_cast<long long>(p.steadyNs));
    std::fprintf(log, "read %ld\n", host.framesRead());
    std::fclose(log);
    std::quick_exit(status);
}

struct HostLog
{
    std::map<int, Presented> frames;
    std::map<std::string, std::pair<int64_t, int64_t>> commands; // issued agreed ns, due ms
    long read = 0;
    bool ok = false;
};

HostLog readLog(const std::string &path)
{
    HostLog log;
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return log;
    char line[256];
    while (std::fgets(line, sizeof(line), file)) {
        char name[16] = {};
        long long a = 0;
        long long b = 0;
        long long c = 0;
        if (std::sscanf(line, "frame %lld %lld %lld", &a, &b, &c) == 3)
            log.frames.emplace(int(a), Presented{int(a), b, c});
        else if (std::sscanf(line, "read %lld", &a) == 1)
            log.read = long(a), log.ok = true;
        else if (std::sscanf(line, "%15s %lld %lld", name, &a, &b) == 3)
            log.commands[name] = {a, b};
    }
    std::fclose(file);
    return log;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(size_t(p * double(values.size() - 1)));
}

struct Skews
{
    std::vector<double> agreedMs;
    std::vector<double> steadyMs;
};

void printSkews(const std::string &label, const char *what, const Skews &s)
{
    std::printf("%s: %s: %zu pictures, skew on the agreed clock median %.3f ms p99 %.3f ms max %.3f ms; "
                "true skew median %.3f ms p99 %.3f ms\n",
                label.c_str(), what, s.agreedMs.size(), percentile(s.agreedMs, 0.5), percentile(s.agreedMs, 0.99),
                percentile(s.agreedMs, 1.0), percentile(s.steadyMs, 0.5), percentile(s.steadyMs, 0.99));
}

// A case of the two hosts: the slave's clock offset (time namespace) and the relay of the clock.
struct Case
{
    const char *name;
    int64_t slaveMonotonicAheadS;
    bool relay;
    int64_t slaveRatePpb; // the slave's network clock runs this much fast
};

const Case kCases[] = {{"loopback", 0, false, 0},
                       {"offset", 1000, false, 0},
                       {"jitter", 1000, true, 0},
                       {"rate", 0, false, 50000}};

bool timeNamespacesAllowed()
{
    return benchprocess::run({"/usr/bin/unshare", "--time", "--monotonic", "1000", "/bin/true"}) == 0;
}

struct Stretches
{
    double mainSeconds;
    double afterSeconds;
};

// One case: both hosts run, their logs are judged. 0 when every stretch was measured.
int runCase(const Case &c, const Stretches &stretches, const std::string &self, const std::string &folder,
            const std::string &clipA, const std::string &clipB)
{
    const std::string label = c.name;
    const int seekToMs = int((stretches.mainSeconds + 2) * 1000);
    const int clockPort = zvtest::freeLoopbackPort(SOCK_DGRAM);
    const int linkPort = zvtest::freeLoopbackPort(SOCK_STREAM);
    std::unique_ptr<benchudprelay::Relay> relay;
    if (c.relay) {
        relay = std::make_unique<benchudprelay::Relay>(clockPort, 1000, 3000, 0.01);
        if (!relay->port()) {
            std::fprintf(stderr, "%s: the relay did not start\n", c.name);
            return 2;
        }
    }
    const auto hostArgs = [&](const char *role, int port) {
        std::vector<std::string> args;
        if (std::string(role) == "slave" && c.slaveMonotonicAheadS)
            args = {"/usr/bin/unshare", "--time", "--monotonic", std::to_string(c.slaveMonotonicAheadS)};
        const std::vector<std::string> own{self,
                                           "--host",
                                           role,
                                           std::to_string(port),
                                           std::to_string(linkPort),
                                           clipA,
                                           clipB,
                                           folder + "/" + label + "." + role + ".log",
                                           std::to_string(stretches.mainSeconds),
                                           std::to_string(stretches.afterSeconds),
                                           std::to_string(seekToMs),
                                           std::to_string(std::string(role) == "slave" ? c.slaveRatePpb : 0)};
        args.insert(args.end(), own.begin(), own.end());
        return args;
    };
    int masterStatus = -1;
    std::thread masterRun([&] { masterStatus = benchprocess::run(hostArgs("master", clockPort)); });
    const int slaveStatus = benchprocess::run(hostArgs("slave", relay ? relay->port() : clockPort));
    masterRun.join();
    const HostLog master = readLog(folder + "/" + label + ".master.log");
    const HostLog slave = readLog(folder + "/" + label + ".slave.log");
    if (masterStatus != 0 || slaveStatus != 0 || !master.ok || !slave.ok || !master.commands.count("cut")) {
        std::fprintf(stderr, "%s: a host failed (master %d, slave %d); its logs are in %s\n", c.name, masterStatus,
                     slaveStatus, folder.c_str());
        return 2;
    }

    // The same picture on both hosts: play, after the seek, after the cut; the true skew takes
    // the slave's steady clock back by its known offset
    const int64_t offsetNs = c.slaveMonotonicAheadS * 1000000000LL;
    const int seekFrame = seekToMs * kFps / 1000;
    Skews play;
    Skews afterSeek;
    Skews afterCut;
    long both = 0;
    for (const auto &[number, m] : master.frames) {
        const auto s = slave.frames.find(number);
        if (s == slave.frames.end())
            continue;
        ++both;
        Skews &into = number & kCutFlag ? afterCut : number >= seekFrame ? afterSeek : play;
        into.agreedMs.push_back(std::abs(double(m.agreedNs - s->second.agreedNs)) / 1e6);
        into.steadyMs.push_back(std::abs(double(m.steadyNs - (s->second.steadyNs - offsetNs))) / 1e6);
    }
    long either = long(master.frames.size());
    for (const auto &entry : slave.frames)
        either += master.frames.count(entry.first) ? 0 : 1;
    // From the master's cut to each host's first picture of the new program
    const int64_t cutIssued = master.commands.at("cut").first;
    const auto firstOfCut = [](const HostLog &log) {
        const auto first = log.frames.lower_bound(kCutFlag);
        return first == log.frames.end() ? int64_t(0) : first->second.agreedNs;
    };
    const double cutMasterMs = (firstOfCut(master) - cutIssued) / 1e6;
    const double cutSlaveMs = (firstOfCut(slave) - cutIssued) / 1e6;
    const double cutDueMs = double(master.commands.at("cut").second) - cutIssued / 1e6;

    std::printf("%s: two hosts on 127.0.0.1 at %d fps (frame period %.2f ms), the slave's monotonic clock %lld s "
                "ahead and its network clock %.1f ppm fast, the clock's datagrams %s; %.0f s of play, then a seek and "
                "a cut, each %.0f s; frames read: master %ld, slave %ld\n",
                c.name, kFps, kPeriodMs, static_cast<long long>(c.slaveMonotonicAheadS), double(c.slaveRatePpb) / 1000,
                relay ? "through a relay (2 ms +- 1 ms, 1 % dropped)" : "straight", stretches.mainSeconds,
                stretches.afterSeconds, master.read, slave.read);
    if (relay)
        std::printf("%s: the relay passed %ld datagrams and dropped %ld\n", c.name, relay->relayed(),
                    relay->dropped());
    printSkews(label, "play", play);
    printSkews(label, "after the seek", afterSeek);
    printSkews(label, "after the cut", afterCut);
    std::printf("%s: cut to the first picture of the new program: master %.1f ms, slave %.1f ms (the command is done "
                "%.1f ms after it was given)\n",
                c.name, cutMasterMs, cutSlaveMs, cutDueMs);
    Skews all;
    for (const Skews *s : {&play, &afterSeek, &afterCut}) {
        all.agreedMs.insert(all.agreedMs.end(), s->agreedMs.begin(), s->agreedMs.end());
        all.steadyMs.insert(all.steadyMs.end(), s->steadyMs.begin(), s->steadyMs.end());
    }
    std::printf("%s: pictures shown by both hosts %ld of %ld shown by either\n", c.name, both, either);
    std::printf("%s: share of pictures shown by both hosts %.4f (goal >= 0.99 quiet, 0.97 beside a build)\n", c.name,
                either ? double(both) / double(either) : 0.0);
    std::printf("%s: median skew / frame period %.3f (goal <= %.3f)\n", c.name,
                percentile(all.agreedMs, 0.5) / kPeriodMs, 2.0 / kPeriodMs);
    std::printf("%s: p99 skew / frame period %.3f (goal <= 1)\n", c.name, percentile(all.agreedMs, 0.99) / kPeriodMs);
    std::printf("%s: true p99 skew / frame period %.3f\n", c.name, percentile(all.steadyMs, 0.99) / kPeriodMs);
    std::printf("%s: cut to both hosts' first picture / frame period %.2f (beyond the command's lead %.2f)\n", c.name,
                std::max(cutMasterMs, cutSlaveMs) / kPeriodMs,
                (std::max(cutMasterMs, cutSlaveMs) - cutDueMs) / kPeriodMs);
    const bool measured = !play.agreedMs.empty() && !afterSeek.agreedMs.empty() && !afterCut.agreedMs.empty()
                          && firstOfCut(master) && firstOfCut(slave);
    if (!measured)
        std::fprintf(stderr, "%s: not every stretch was measured\n", c.name);
    std::fflush(stdout);
    return measured ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const char *smokeValue = std::getenv("ZV_BENCH_SMOKE");
    const bool smoke = smokeValue && *smokeValue && std::string(smokeValue) != "0";
    // The windows are the X server's: no surfaceless EGL
    ::unsetenv("EGL_PLATFORM");
    if (argc > 1 && std::string(argv[1]) == "--host") {
        HostArgs args;
        args.master = argc > 2 && std::string(argv[2]) == "master";
        if (argc < 11)
            return 2;
        args.clockPort = std::atoi(argv[3]);
        args.linkPort = std::atoi(argv[4]);
        args.clipA = argv[5];
        args.clipB = argv[6];
        args.log = argv[7];
        args.mainSeconds = std::atof(argv[8]);
        args.afterSeconds = std::atof(argv[9]);
        args.seekToMs = std::atoi(argv[10]);
        args.ratePpb = argc > 11 ? std::atoll(argv[11]) : 0;
        return runHost(args);
    }
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_hostsinstep needs an X server (DISPLAY)\n");
        return 2;
    }
    Stretches stretches{smoke ? 3 : (argc > 1 ? std::max(1.0, std::atof(argv[1])) : 120.0), smoke ? 2.0 : 10.0};
    std::vector<const Case *> cases;
    for (int i = 2; i < argc; ++i)
        for (const Case &c : kCases)
            if (argv[i] == std::string(c.name))
                cases.push_back(&c);
    if (smoke)
        cases = {&kCases[2]};
    else if (cases.empty())
        for (const Case &c : kCases)
            cases.push_back(&c);
    const bool namespaces = timeNamespacesAllowed();
    if (!namespaces) {
        std::printf("this machine allows no time namespace (unshare --time): the cases with the slave's clock "
                    "offset are skipped\n");
        if (smoke)
            return 77;
    }

    char folderTemplate[] = "/tmp/zvbench-hosts-XXXXXX";
    const char *made = ::mkdtemp(folderTemplate);
    if (!made)
        return 2;
    const std::string folder = made;
    const std::string clipA = folder + "/a.mp4";
    const std::string clipB = folder + "/b.mp4";
    const double clipSeconds = stretches.mainSeconds + 2 + stretches.afterSeconds + 5;
    if (!benchnumberclip::make(clipA, clipSeconds, 0, std::to_string(kFps), kFps)
        || !benchnumberclip::make(clipB, stretches.afterSeconds + 5, kCutFlag, std::to_string(kFps), kFps)) {
        std::fprintf(stderr, "ffmpeg made no clip\n");
        return 2;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    int status = 0;
    for (const Case *c : cases) {
        if (c->slaveMonotonicAheadS && !namespaces) {
            std::printf("%s: skipped (no time namespace)\n", c->name);
            continue;
        }
        status = std::max(status, runCase(*c, stretches, self, folder, clipA, clipB));
    }
    // ZV_BENCH_KEEP: the clips and the hosts' logs stay
    if (std::getenv("ZV_BENCH_KEEP"))
        std::printf("logs in %s\n", folder.c_str());
    else
        std::filesystem::remove_all(folder);
    return status;
}
