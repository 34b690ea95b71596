// Playing files of the formats that keep more than 4:2:0 8-bit: H.264 High 4:4:4, HEVC 10-bit
// 4:2:0, VP9 with alpha (libvpx) and ProRes 4444 with alpha, against plain H.264 4:2:0. Each
// file is decoded with the engine's decoder choice and every picture uploaded into the renderer,
// converted into BGRA and read back (argument 0: the shader pass, a GPU's path; 1: libswscale
// while uploading), against "ffmpeg -threads 0 -i FILE -pix_fmt bgra -f null -" decoding and
// converting the same file in the same run. Frames per second are the items_per_second.
#include "benchprocess.h"
#include "benchsmoke.h"
#include "engine/render/cegldevice.h"
#include "engine/render/cglrender.h"
#include "engine/playback/framegeometry.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
struct Format
{
    const char *name;
    const char *file;
    std::vector<std::string> encode;
    // The decoder ffmpeg is told to use (its native VP9 decoder drops alpha)
    const char *decoder;
};

const Format &benchFormat(int64_t index)
{
    static const Format formats[] = {
        {"h264_420", "h264-420.mkv", {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"}, nullptr},
        {"h264_444", "h264-444.mkv", {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv444p"}, nullptr},
        {"hevc_10bit", "hevc-10.mkv",
         {"-c:v", "libx265", "-preset", "veryfast", "-pix_fmt", "yuv420p10le", "-x265-params", "log-level=error"}, nullptr},
        {"vp9_alpha", "vp9-alpha.webm",
         {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-pix_fmt", "yuva420p"}, "libvpx-vp9"},
        {"prores_4444", "prores-4444.mov",
         {"-c:v", "prores_ks", "-profile:v", "4444", "-pix_fmt", "yuva444p10le"}, nullptr},
    };
    return formats[index];
}

int benchWidth()
{
    return benchsmoke::size(1920, 320);
}

int benchHeight()
{
    return benchsmoke::size(1080, 180);
}

int benchFrames()
{
    return benchsmoke::size(60, 5);
}

std::string benchFolder()
{
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/bench-mediaformats-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made)
            std::exit(1);
        folder = made;
        std::atexit([] { std::filesystem::remove_all(folder); });
    }
    return folder;
}

// The format's file, made once by ffmpeg (moving colour bars, alpha falling off to the right)
std::string benchClip(const Format &f)
{
    const std::string path = benchFolder() + "/" + f.file;
    if (access(path.c_str(), R_OK) == 0)
        return path;
    const std::string size = std::to_string(benchWidth()) + "x" + std::to_string(benchHeight());
    std::vector<std::string> args = {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f",
                                     "lavfi", "-i",
                                     "testsrc2=size=" + size + ":rate=25,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='255-255*X/W'",
                                     "-frames:v", std::to_string(benchFrames())};
    args.insert(args.end(), f.encode.begin(), f.encode.end());
    args.push_back(path);
    if (benchprocess::run(args) != 0)
        return std::string();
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

// Decodes the whole file, handing every picture to the consumer; the count of pictures.
template <typename Consumer>
int64_t decodeAll(const std::string &path, Consumer consume)
{
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    int64_t frames = -1;
    AVCodecContext *context = nullptr;
    const int index = avformat_find_stream_info(input, nullptr) >= 0
                          ? av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                          : -1;
    const AVCodec *codec = index >= 0 ? videoDecoderFor(input->streams[index]) : nullptr;
    if (codec && (context = avcodec_alloc_context3(codec)) &&
        avcodec_parameters_to_context(context, input->streams[index]->codecpar) >= 0) {
        context->thread_count = 0;
        if (avcodec_open2(context, codec, nullptr) >= 0) {
            frames = 0;
            AVPacket *packet = av_packet_alloc();
            AVFrame *frame = av_frame_alloc();
            auto drain = [&] {
                while (avcodec_receive_frame(context, frame) >= 0) {
                    consume(frame);
                    av_frame_unref(frame);
                    ++frames;
                }
            };
            while (av_read_frame(input, packet) >= 0) {
                if (packet->stream_index == index && avcodec_send_packet(context, packet) >= 0)
                    drain();
                av_packet_unref(packet);
            }
            avcodec_send_packet(context, nullptr);
            drain();
            av_frame_free(&frame);
            av_packet_free(&packet);
        }
    }
    avcodec_free_context(&context);
    avformat_close_input(&input);
    return frames;
}

// range(0): the format; range(1): 0 shader pass, 1 libswscale
void BM_PlayFormatRenderer(benchmark::State &state)
{
    const Format &f = benchFormat(state.range(0));
    state.SetLabel(std::string(f.name) + (state.range(1) ? " cpu" : " shader"));
    CGLRender *render = benchRender();
    if (!render) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const std::string clip = benchClip(f);
    if (clip.empty()) {
        state.SkipWithError("the clip could not be made");
        return;
    }
    render->setCpuColourConversion(static_cast<int32_t>(state.range(1)));
    int64_t texture = 0;
    render->CreateTexture(static_cast<uint32_t>(benchWidth()), static_cast<uint32_t>(benchHeight()), 0, 0, &texture);
    uint64_t sum = 0;
    bool failed = false;
    auto consume = [&](AVFrame *frame) {
        AVFrame *copy = av_frame_clone(frame);
        if (render->UploadFrame(copy, 0, RenderTiming{0, 40, 0}, texture) != 0)
            failed = true;
        av_frame_free(&copy);
        render->PrepareRead(texture);
        int32_t w = 0;
        int32_t h = 0;
        const uint8_t *pixels = render->ReadbackPixels(texture, &w, &h);
        if (!pixels)
            failed = true;
        else
            sum += pixels[(size_t(h / 2) * w + w / 2) * 4 + 3];
        benchmark::DoNotOptimize(sum);
    };
    // One untimed pass: the shaders are compiled and the textures made on first use
    decodeAll(clip, consume);
    int64_t frames = 0;
    for (auto _ : state)
        frames += decodeAll(clip, consume);
    render->ReleaseTexture(texture);
    render->setCpuColourConversion(-1);
    if (failed)
        state.SkipWithError("a picture was not uploaded or read back");
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_PlayFormatRenderer)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_PlayFormatFfmpeg(benchmark::State &state)
{
    const Format &f = benchFormat(state.range(0));
    state.SetLabel(f.name);
    const std::string clip = benchClip(f);
    if (clip.empty()) {
        state.SkipWithError("the clip could not be made");
        return;
    }
    std::vector<std::string> args = {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-threads", "0"};
    if (f.decoder) {
        args.emplace_back("-c:v");
        args.emplace_back(f.decoder);
    }
    for (const char *rest : {"-i", "", "-pix_fmt", "bgra", "-f", "null", "-"})
        args.emplace_back(*rest ? rest : clip.c_str());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (benchprocess::run(args) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * benchFrames());
}
BENCHMARK(BM_PlayFormatFfmpeg)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
} // namespace

BENCHMARK_MAIN();
