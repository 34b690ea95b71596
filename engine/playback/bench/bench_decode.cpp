// Decoding a 1080p H.264 and a 1080p HEVC file through FFPlayer into a consumer that only pops
// frames, against "ffmpeg -threads 0 -i FILE -f null -" (the same automatic thread count) in the
// same run. Reported: frames per second and CPU seconds per frame of each.

#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/ffplayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace {

constexpr int benchFrames = 250;

int benchRun(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A 1080p clip of the codec, made once in the build folder.
std::string benchClip(const std::string &codec)
{
    const std::string dir = BENCH_MEDIA_DIR;
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/bench_1080p_" + codec + ".mkv";
    struct stat info{};
    if (stat(path.c_str(), &info) == 0)
        return path;
    const std::string part = path + ".part.mkv";
    std::vector<std::string> args = {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                     "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-frames:v",
                                     std::to_string(benchFrames), "-c:v", codec, "-preset", "veryfast", "-pix_fmt",
                                     "yuv420p"};
    if (codec == "libx265") {
        args.emplace_back("-x265-params");
        args.emplace_back("log-level=error");
    }
    args.push_back(part);
    if (benchRun(args) != 0 || std::rename(part.c_str(), path.c_str()) != 0)
        return std::string();
    return path;
}

double benchChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double benchSelfCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const char *benchCodec(int64_t index)
{
    return index == 0 ? "libx264" : "libx265";
}

void BM_FFPlayerDecode(benchmark::State &state)
{
    const std::string clip = benchClip(benchCodec(state.range(0)));
    if (clip.empty()) {
        state.SkipWithError("the clip could not be made");
        return;
    }
    const std::u16string url(clip.begin(), clip.end());
    int64_t frames = 0;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        FFPlayer player;
        player.SetHardwareDecoding(0);
        const double cpuStart = benchSelfCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (!player.Open(url.c_str())) {
            state.SkipWithError("the clip did not open");
            return;
        }
        player.EnableStream(true, false);
        CQueue *queue = player.GetVideoQueue();
        player.Play();
        for (;;) {
            CMediaSample *sample = queue->pop();
            if (!sample)
                break;
            const bool end = sample->isEndOfStream();
            frames += sample->frame() ? 1 : 0;
            delete sample;
            if (end)
                break;
        }
        player.Close();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += benchSelfCpuSeconds() - cpuStart;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames) / wall);
    state.counters["cpu_ms_per_frame"] = benchmark::Counter(cpu * 1000.0 / static_cast<double>(frames));
}

void BM_FfmpegDecode(benchmark::State &state)
{
    const std::string clip = benchClip(benchCodec(state.range(0)));
    if (clip.empty()) {
        state.SkipWithError("the clip could not be made");
        return;
    }
    int64_t frames = 0;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = benchChildCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (benchRun({"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-threads", "0", "-i", clip,
                      "-f", "null", "-"}) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += benchChildCpuSeconds() - cpuStart;
        frames += benchFrames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames) / wall);
    state.counters["cpu_ms_per_frame"] = benchmark::Counter(cpu * 1000.0 / static_cast<double>(frames));
}

} // namespace

BENCHMARK(BM_FFPlayerDecode)->ArgName("hevc")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FfmpegDecode)->ArgName("hevc")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
