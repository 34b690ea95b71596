// Mixing 63 inputs of 8 channels at 48 kHz into one 8-channel stream (identity matrix, the
// limiter on), single thread, against "ffmpeg -filter_complex amix=inputs=63" on the same PCM in
// the same run. Reported: ns per output sample frame (8 channels) of each and their ratio.

#include "benchprocess.h"
#include "engine/playback/caudiomixer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int mixBenchInputs = 63;
constexpr int mixBenchChannels = 8;
constexpr int mixBenchRate = 48000;
constexpr int mixBenchBlock = 2048;
constexpr int mixBenchSeconds = 4;

// Eight channels of tones at a level where 63 of them clip now and then.
std::vector<int16_t> mixBenchPcm(int frames)
{
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * mixBenchChannels);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < mixBenchChannels; ++c)
            pcm[static_cast<size_t>(f) * mixBenchChannels + c] =
                static_cast<int16_t>(900.0 * std::sin(2.0 * M_PI * (220.0 + 55.0 * c) * f / mixBenchRate));
    }
    return pcm;
}

struct MixBenchSetup
{
    std::vector<int16_t> pcm = mixBenchPcm(mixBenchRate * mixBenchSeconds);
    float weights[32][32] = {};
    std::vector<CAudioMixer::MixSource> sources;
    std::vector<int16_t> out = std::vector<int16_t>(static_cast<size_t>(mixBenchBlock) * mixBenchChannels);
    double gains[32];
    int32_t last[32];

    MixBenchSetup()
    {
        for (int c = 0; c < mixBenchChannels; ++c)
            weights[c][c] = 1.0f;
        for (double &g : gains)
            g = 1.0;
        for (int32_t &l : last)
            l = 0;
        sources.resize(mixBenchInputs);
    }
    // Mixes the block starting at frame `at` of every input.
    void mix(int at)
    {
        for (CAudioMixer::MixSource &source : sources) {
            source.samples = pcm.data() + static_cast<size_t>(at) * mixBenchChannels;
            source.channels = mixBenchChannels;
            source.frames = mixBenchBlock;
            source.volume = 1.0f;
            source.weights = weights;
        }
        CAudioMixer::mixSources(sources.data(), mixBenchInputs, out.data(), mixBenchBlock, mixBenchChannels, 1.0f,
                                gains, last);
    }
};

void BM_Mix63x8(benchmark::State &state)
{
    MixBenchSetup setup;
    int at = 0;
    for (auto _ : state) {
        setup.mix(at);
        benchmark::DoNotOptimize(setup.out.data());
        at += mixBenchBlock;
        if (at + mixBenchBlock > mixBenchRate * mixBenchSeconds)
            at = 0;
    }
    state.SetItemsProcessed(state.iterations() * mixBenchBlock);
}
BENCHMARK(BM_Mix63x8)->Unit(benchmark::kMicrosecond);

// User + system CPU seconds of the finished children.
double mixBenchChildCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}


} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const int frames = mixBenchRate * mixBenchSeconds;
    // The mixer over the whole PCM, block by block
    MixBenchSetup setup;
    const auto start = std::chrono::steady_clock::now();
    for (int at = 0; at + mixBenchBlock <= frames; at += mixBenchBlock)
        setup.mix(at);
    const double mixerNs =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        (frames / mixBenchBlock * mixBenchBlock);

    // The same PCM 63 times through ffmpeg's amix, one thread
    char folder[] = "/tmp/zvmixbenchXXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string pcmPath = std::string(folder) + "/pcm.raw";
    {
        std::ofstream pcm(pcmPath, std::ios::binary);
        pcm.write(reinterpret_cast<const char *>(setup.pcm.data()), static_cast<std::streamsize>(setup.pcm.size() * 2));
    }
    std::vector<std::string> args = {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-threads",
                                     "1", "-filter_complex_threads", "1"};
    for (int i = 0; i < mixBenchInputs; ++i) {
        for (const char *arg : {"-f", "s16le", "-ar", "48000", "-ac", "8", "-i"})
            args.push_back(arg);
        args.push_back(pcmPath);
    }
    for (const char *arg : {"-filter_complex", "amix=inputs=63:normalize=0", "-c:a", "pcm_s16le", "-f", "null", "-"})
        args.push_back(arg);
    const double before = mixBenchChildCpu();
    const int status = benchprocess::run(args);
    const double ffmpegNs = (mixBenchChildCpu() - before) * 1e9 / frames;
    std::remove(pcmPath.c_str());
    rmdir(folder);
    if (status != 0) {
        std::printf("ffmpeg failed (%d)\n", status);
        return 1;
    }
    std::printf("mixer: %.1f ns per output sample frame (8 channels, 63 inputs)\n", mixerNs);
    std::printf("ffmpeg amix: %.1f ns per output sample frame (CPU time, one thread)\n", ffmpegNs);
    std::printf("ratio mixer/ffmpeg: %.3f\n", mixerNs / ffmpegNs);
    return 0;
}
