// Recording a composed 1080p30 stream to MP4 through the stream output (BGRA pictures as the
// capture step reads them back, scaled to YUV 4:2:0, H.264 Main without B-frames, MP4 muxer)
// against the ffmpeg program encoding the same pictures with
//   -c:v libx264 -preset superfast -tune zerolatency -bf 0 -profile:v main
// Frames per second are the items_per_second of each benchmark; their quotient is the ratio.
#include "benchprocess.h"
#include "engine/core/coutput.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
constexpr int kOutWidth = 1920;
constexpr int kOutHeight = 1080;
constexpr int kOutFrames = 60;

std::string outputBenchFolder()
{
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/bench-outputs-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder = made;
        // Half a gigabyte of pictures and films: gone when the run ends
        std::atexit([] { std::filesystem::remove_all(folder); });
    }
    return folder;
}


// The same BGRA pictures for both: made once by ffmpeg's test source.
const std::vector<uint8_t> &outputBenchPictures()
{
    static std::vector<uint8_t> pictures;
    if (pictures.empty()) {
        const std::string path = outputBenchFolder() + "/pictures.bgra";
        benchprocess::run({"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc2=size=1920x1080:rate=30", "-frames:v", std::to_string(kOutFrames), "-pix_fmt",
                        "bgra", "-f", "rawvideo", path});
        const size_t bytes = static_cast<size_t>(kOutWidth) * kOutHeight * 4 * kOutFrames;
        pictures.resize(bytes);
        FILE *file = std::fopen(path.c_str(), "rb");
        if (!file || std::fread(pictures.data(), 1, bytes, file) != bytes)
            pictures.clear();
        if (file)
            std::fclose(file);
    }
    return pictures;
}

void BM_OutputRecordMp4(benchmark::State &state)
{
    const std::vector<uint8_t> &pictures = outputBenchPictures();
    if (pictures.empty()) {
        state.SkipWithError("no test pictures (ffmpeg missing?)");
        return;
    }
    const std::string file = outputBenchFolder() + "/output.mp4";
    const std::u16string url(file.begin(), file.end());
    const size_t frameBytes = static_cast<size_t>(kOutWidth) * kOutHeight * 4;
    for (auto _ : state) {
        auto *output = new COutput;
        output->SetVideoEncodeParam(28, kOutWidth, kOutHeight, 30, 8000);
        output->SetAudioCaptureDeviceIndex(-2);
        output->SetOutputUrl(url.c_str());
        if (output->Start() != S_OK) {
            state.SkipWithError("output did not start");
            output->Release();
            return;
        }
        for (int i = 0; i < kOutFrames; ++i)
            output->encodeVideoFrame(pictures.data() + frameBytes * i, kOutWidth, kOutHeight, i * 1000 / 30);
        output->Stop();
        output->Release();
    }
    state.SetItemsProcessed(state.iterations() * kOutFrames);
}

void BM_FfmpegRecordMp4(benchmark::State &state)
{
    if (outputBenchPictures().empty()) {
        state.SkipWithError("no test pictures (ffmpeg missing?)");
        return;
    }
    const std::string input = outputBenchFolder() + "/pictures.bgra";
    const std::string file = outputBenchFolder() + "/ffmpeg.mp4";
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        benchprocess::run({"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt",
                        "bgra", "-s", "1920x1080", "-r", "30", "-i", input, "-c:v", "libx264", "-preset",
                        "superfast", "-tune", "zerolatency", "-bf", "0", "-profile:v", "main", "-pix_fmt", "yuv420p",
                        "-b:v", "8192k", file});
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(elapsed);
    }
    state.SetItemsProcessed(state.iterations() * kOutFrames);
}

BENCHMARK(BM_OutputRecordMp4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegRecordMp4)->Unit(benchmark::kMillisecond)->UseManualTime();
} // namespace

BENCHMARK_MAIN();
