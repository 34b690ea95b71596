// The renderer on Mesa's software OpenGL against the ffmpeg program doing the same job on the
// same machine in the same run:
//  1. YUV 4:2:0 1080p frames: upload, conversion to BGRA and read-back, against
//     ffmpeg -f rawvideo -pix_fmt yuv420p ... -pix_fmt bgra -f null -
//     Argument 0: the conversion by a shader pass (a GPU's path); 1: libswscale while uploading
//     (a software renderer's path, the default on llvmpipe).
//  2. 1, 4 and 16 layers of 1080p composed into a 1080p target and read back, against an
//     overlay filter chain of as many inputs.
// Frames per second are the items_per_second of each benchmark.
#include "benchprocess.h"
#include "engine/render/cegldevice.h"
#include "engine/render/cglrender.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFfmpegFrames = 60;

std::string benchFolder()
{
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/bench-renderer-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder = made;
        // The raw pictures are 650 MB: gone when the run ends
        std::atexit([] { std::filesystem::remove_all(folder); });
    }
    return folder;
}

std::string ffmpegProgram()
{
    for (const char *candidate : {"/usr/bin/ffmpeg", "/usr/local/bin/ffmpeg"})
        if (access(candidate, X_OK) == 0)
            return candidate;
    return std::string();
}


// Raw test pictures made once by ffmpeg.
std::string rawInput(const char *pixelFormat)
{
    const std::string path = benchFolder() + "/input-" + pixelFormat + ".raw";
    if (access(path.c_str(), R_OK) != 0)
        benchprocess::run({ffmpegProgram(), "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=size=1920x1080:rate=30", "-frames:v", std::to_string(kFfmpegFrames), "-pix_fmt",
                    pixelFormat, "-f", "rawvideo", path});
    return path;
}

CGLRender *benchRender()
{
    static std::unique_ptr<CGLRender> render;
    if (!render) {
        CEglDevice::setForceHeadless(true);
        render = std::make_unique<CGLRender>();
        if (render->Initialize(0, 0, 0) != 0)
            render.reset();
    }
    return render.get();
}

std::vector<uint8_t> readRaw(const std::string &path, size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file) {
        if (std::fread(data.data(), 1, bytes, file) != bytes)
            data.clear();
        std::fclose(file);
    }
    return data;
}

// A 4:2:0 picture in a buffer of the pool, its planes filled from the raw picture, as a
// decoder hands its pictures over (its buffers come back to the pool once uploaded).
AVFrame *pooledYuvFrame(AVBufferPool *pool, const std::vector<uint8_t> &yuv)
{
    AVFrame *frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kWidth;
    frame->height = kHeight;
    frame->buf[0] = av_buffer_pool_get(pool);
    uint8_t *base = frame->buf[0]->data;
    const int widths[3] = {kWidth, kWidth / 2, kWidth / 2};
    const size_t offsets[3] = {0, size_t(kWidth) * kHeight, size_t(kWidth) * kHeight * 5 / 4};
    for (int p = 0; p < 3; ++p) {
        frame->data[p] = base + offsets[p];
        frame->linesize[p] = widths[p];
    }
    std::memcpy(base, yuv.data(), yuv.size());
    return frame;
}

void BM_Yuv420ToBgraRenderer(benchmark::State &state)
{
    CGLRender *render = benchRender();
    if (!render) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const std::vector<uint8_t> yuv = readRaw(rawInput("yuv420p"), kWidth * kHeight * 3 / 2);
    render->setCpuColourConversion(static_cast<int32_t>(state.range(0)));
    int64_t texture = 0;
    render->CreateTexture(kWidth, kHeight, 0, 0, &texture);
    AVBufferPool *pool = av_buffer_pool_init(yuv.size() + 64, nullptr);
    uint64_t sum = 0;
    auto pass = [&]() {
        AVFrame *frame = pooledYuvFrame(pool, yuv);
        render->UploadFrame(frame, 0, RenderTiming{0, 40, 0}, texture);
        av_frame_free(&frame);
        render->PrepareRead(texture);
        // The consumer reads the read-back where it lies, as the outputs' encoders do
        int32_t w = 0;
        int32_t h = 0;
        const uint8_t *pixels = render->ReadbackPixels(texture, &w, &h);
        if (!pixels || w != kWidth || h != kHeight) {
            state.SkipWithError("no read-back");
            return;
        }
        sum += pixels[(size_t(h / 2) * w + w / 2) * 4];
        benchmark::DoNotOptimize(sum);
    };
    // One untimed pass first: the shaders are compiled and the textures made on first use
    pass();
    for (auto _ : state)
        pass();
    render->ReleaseTexture(texture);
    av_buffer_pool_uninit(&pool);
    render->setCpuColourConversion(-1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Yuv420ToBgraRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Yuv420ToBgraFfmpeg(benchmark::State &state)
{
    const std::string ffmpeg = ffmpegProgram();
    if (ffmpeg.empty()) {
        state.SkipWithError("no ffmpeg program");
        return;
    }
    const std::string input = rawInput("yuv420p");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchprocess::run({ffmpeg, "-hide_banner", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s",
                    "1920x1080", "-i", input, "-pix_fmt", "bgra", "-f", "null", "-"});
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kFfmpegFrames);
}
BENCHMARK(BM_Yuv420ToBgraFfmpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ComposeRenderer(benchmark::State &state)
{
    CGLRender *render = benchRender();
    if (!render) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const int layers = static_cast<int>(state.range(0));
    const std::vector<uint8_t> bgra = readRaw(rawInput("bgra"), kWidth * kHeight * 4);
    std::vector<int64_t> textures(static_cast<size_t>(layers));
    for (int64_t &texture : textures) {
        render->CreateTexture(kWidth, kHeight, 0, 0, &texture);
        AVFrame *frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_BGRA;
        frame->width = kWidth;
        frame->height = kHeight;
        av_frame_get_buffer(frame, 0);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(frame->data[0] + y * frame->linesize[0], bgra.data() + y * kWidth * 4, kWidth * 4);
        render->UploadFrame(frame, 0, RenderTiming{0, 40, 0}, texture);
        av_frame_free(&frame);
    }
    int64_t target = 0;
    render->CreateTexture(kWidth, kHeight, 1, 1, &target);
    uint64_t sum = 0;
    const PointRect whole{{{0, 0}, {double(kWidth), 0}, {0, double(kHeight)}, {double(kWidth), double(kHeight)}}};
    const DrawDescription description{"main", "TextureColor_2D_Tech", nullptr, nullptr};
    render->SetDrawMode(1);
    for (auto _ : state) {
        render->SetRenderTarget(RTK_TEXTURE, target);
        render->ClearTarget(0xFF000000u);
        for (int64_t texture : textures)
            render->DrawTexture(texture, PointRect{}, whole, description);
        render->PrepareRead(target);
        int32_t w = 0;
        int32_t h = 0;
        const uint8_t *pixels = render->ReadbackPixels(target, &w, &h);
        if (!pixels) {
            state.SkipWithError("no read-back");
            break;
        }
        sum += pixels[(size_t(h / 2) * w + w / 2) * 4];
        benchmark::DoNotOptimize(sum);
    }
    for (int64_t texture : textures)
        render->ReleaseTexture(texture);
    render->ReleaseTexture(target);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeRenderer)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ComposeFfmpeg(benchmark::State &state)
{
    const std::string ffmpeg = ffmpegProgram();
    if (ffmpeg.empty()) {
        state.SkipWithError("no ffmpeg program");
        return;
    }
    const int layers = static_cast<int>(state.range(0));
    const std::string input = rawInput("bgra");
    std::vector<std::string> arguments = {ffmpeg, "-hide_banner", "-loglevel", "error"};
    for (int i = 0; i < layers; ++i) {
        for (const char *a : {"-f", "rawvideo", "-pix_fmt", "bgra", "-s", "1920x1080", "-i"})
            arguments.push_back(a);
        arguments.push_back(input);
    }
    // A black base and every layer overlaid on it in turn
    std::string graph = "color=black:size=1920x1080:rate=30,format=bgra[b0]";
    for (int i = 0; i < layers; ++i)
        graph += ";[b" + std::to_string(i) + "][" + std::to_string(i) + ":v]overlay=format=auto:shortest=1[b" +
                 std::to_string(i + 1) + "]";
    arguments.insert(arguments.end(), {"-filter_complex", graph, "-map", "[b" + std::to_string(layers) + "]",
                                       "-pix_fmt", "bgra", "-f", "null", "-"});
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchprocess::run(arguments);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kFfmpegFrames);
}
BENCHMARK(BM_ComposeFfmpeg)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
} // namespace

BENCHMARK_MAIN();
