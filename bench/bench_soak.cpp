// Soak run of the engine: a looping playlist of short clips with a cross-fade at every change,
// recorded to an MP4 file and served as the preview stream to a client on loopback, on the real
// renderer (Mesa) in real time. Every sample period it writes one line of the process's resident
// memory, C heap in use, open files, threads and live GL objects, and at the end the growth of each
// from the sample after the warm-up to the last one. Exit status 1 when any grew by 2 % or more.
//   bench_soak [--minutes N] [--warmup-minutes W] [--sample-seconds S] [--folder DIR]
//              [--without recording|preview|sound]... (to find what grows)

#include "benchsmoke.h"
#include "benchprocess.h"
#include "engine/core/cbstr.h"
#include "engine/core/creelboxtesthooks.h"
#include "engine/core/ivideoplayercallback.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/ivideoplayerex.h"
#include "engine/core/izorvaneoutput.h"
#include "engine/core/izorvaneplaylist.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"
#include "engine/core/reelbox.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <EGL/egl.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <dlfcn.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char **environ;

// ---- Live GL objects: the engine's GL calls bind to these wrappers, which keep the names each
// context holds and pass the call on to the GL library.
namespace {
enum SoakGlKind { kTexture, kBuffer, kFramebuffer, kRenderbuffer, kVertexArray, kSampler, kProgram, kShader, kKinds };
std::mutex g_glLock;
std::set<std::pair<void *, GLuint>> g_glLive[kKinds];

template <class F>
F soakNextGl(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void soakAdd(SoakGlKind kind, GLsizei n, const GLuint *names)
{
    std::lock_guard<std::mutex> guard(g_glLock);
    for (GLsizei i = 0; i < n; ++i)
        if (names[i])
            g_glLive[kind].insert({eglGetCurrentContext(), names[i]});
}

void soakRemove(SoakGlKind kind, GLsizei n, const GLuint *names)
{
    std::lock_guard<std::mutex> guard(g_glLock);
    for (GLsizei i = 0; i < n; ++i)
        g_glLive[kind].erase({eglGetCurrentContext(), names[i]});
}

size_t soakGlObjects()
{
    std::lock_guard<std::mutex> guard(g_glLock);
    size_t total = 0;
    for (const auto &names : g_glLive)
        total += names.size();
    return total;
}
} // namespace

#define SOAK_GEN_DELETE(gen, del, kind)                                                                   \
    extern "C" void APIENTRY gen(GLsizei n, GLuint *names)                                                \
    {                                                                                                     \
        static auto next = soakNextGl<void(APIENTRY *)(GLsizei, GLuint *)>(#gen);                         \
        next(n, names);                                                                                   \
        soakAdd(kind, n, names);                                                                          \
    }                                                                                                     \
    extern "C" void APIENTRY del(GLsizei n, const GLuint *names)                                          \
    {                                                                                                     \
        static auto next = soakNextGl<void(APIENTRY *)(GLsizei, const GLuint *)>(#del);                   \
        soakRemove(kind, n, names);                                                                       \
        next(n, names);                                                                                   \
    }

SOAK_GEN_DELETE(glGenTextures, glDeleteTextures, kTexture)
SOAK_GEN_DELETE(glGenBuffers, glDeleteBuffers, kBuffer)
SOAK_GEN_DELETE(glGenFramebuffers, glDeleteFramebuffers, kFramebuffer)
SOAK_GEN_DELETE(glGenRenderbuffers, glDeleteRenderbuffers, kRenderbuffer)
SOAK_GEN_DELETE(glGenVertexArrays, glDeleteVertexArrays, kVertexArray)
SOAK_GEN_DELETE(glGenSamplers, glDeleteSamplers, kSampler)

extern "C" GLuint APIENTRY glCreateProgram()
{
    static auto next = soakNextGl<GLuint(APIENTRY *)()>("glCreateProgram");
    const GLuint name = next();
    soakAdd(kProgram, 1, &name);
    return name;
}

extern "C" void APIENTRY glDeleteProgram(GLuint name)
{
    static auto next = soakNextGl<void(APIENTRY *)(GLuint)>("glDeleteProgram");
    soakRemove(kProgram, 1, &name);
    next(name);
}

extern "C" GLuint APIENTRY glCreateShader(GLenum type)
{
    static auto next = soakNextGl<GLuint(APIENTRY *)(GLenum)>("glCreateShader");
    const GLuint name = next(type);
    soakAdd(kShader, 1, &name);
    return name;
}

extern "C" void APIENTRY glDeleteShader(GLuint name)
{
    static auto next = soakNextGl<void(APIENTRY *)(GLuint)>("glDeleteShader");
    soakRemove(kShader, 1, &name);
    next(name);
}

namespace {

struct SoakSample
{
    double minutes;
    long rssKb;
    long heapKb;
    long openFiles;
    long threads;
    long glObjects;
    long long previewBytes;
    long long recordingBytes;
    long long frames;
};

long soakStatusField(const char *field)
{
    FILE *file = std::fopen("/proc/self/status", "r");
    if (!file)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::atol(line + length + 1);
    std::fclose(file);
    return value;
}

// Bytes in use on the C heap (small blocks and mapped ones), in kB.
long soakHeapKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long soakOpenFiles()
{
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    long count = 0;
    while (const dirent *entry = readdir(dir))
        count += entry->d_name[0] != '.';
    closedir(dir);
    return count - 1; // the listing's own descriptor
}

long long soakFileSize(const std::string &path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}


// Short clips with sound, each its own picture and tone.
std::vector<std::string> soakClips(const std::string &folder, bool sound)
{
    const char *sources[] = {"testsrc2", "smptebars", "rgbtestsrc", "testsrc"};
    std::vector<std::string> clips;
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder + "/clip" + std::to_string(i) + ".mp4";
        const std::string video = std::string(sources[i]) + "=size=640x360:rate=30";
        const std::string tone = "sine=frequency=" + std::to_string(330 + 110 * i) + ":sample_rate=48000";
        std::vector<std::string> command = {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                            "-f", "lavfi", "-i", video};
        if (sound)
            command.insert(command.end(), {"-f", "lavfi", "-i", tone, "-c:a", "aac", "-shortest"});
        command.insert(command.end(), {"-t", "3", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                                       "-g", "30", path});
        if (benchprocess::run(command) != 0)
            return {};
        clips.push_back(path);
    }
    return clips;
}

class SoakHost : public IVideoPlayerCallback
{
public:
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *) override {}
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t, const char16_t *) override {}
};

// Reads the preview stream as a viewer does, until stopped; reconnects when the server closes.
class SoakViewer
{
public:
    explicit SoakViewer(int port) : m_port(port)
    {
        m_thread = std::thread([this] { loop(); });
    }
    ~SoakViewer()
    {
        m_stop = true;
        m_thread.join();
    }
    long long bytes() const { return m_bytes.load(); }

private:
    void loop()
    {
        int client = -1;
        std::vector<char> chunk(65536);
        while (!m_stop.load()) {
            if (client < 0) {
                client = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(static_cast<uint16_t>(m_port));
                to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (::connect(client, reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0) {
                    ::close(client);
                    client = -1;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    continue;
                }
            }
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0)
                continue;
            const ssize_t got = ::recv(client, chunk.data(), chunk.size(), 0);
            if (got > 0) {
                m_bytes += got;
            } else {
                ::close(client);
                client = -1;
            }
        }
        if (client >= 0)
            ::close(client);
    }

    const int m_port;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_bytes{0};
    std::thread m_thread;
};

PointRect soakBox(double width, double height)
{
    return PointRect{{{0, 0}, {width, 0}, {0, height}, {width, height}}};
}

double soakGrowth(long first, long last)
{
    return first > 0 ? 100.0 * static_cast<double>(last - first) / static_cast<double>(first) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    double minutes = 60;
    double warmup = 5;
    int sampleSeconds = 60;
    std::string folder;
    std::set<std::string> without;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--minutes")
            minutes = std::atof(argv[i + 1]);
        else if (option == "--warmup-minutes")
            warmup = std::atof(argv[i + 1]);
        else if (option == "--sample-seconds")
            sampleSeconds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--folder")
            folder = argv[i + 1];
        else if (option == "--without")
            without.insert(argv[i + 1]);
    }
    if (folder.empty()) {
        char pattern[] = "/tmp/bench-soak-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made)
            return 2;
        folder = made;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("EGL_PLATFORM", "surfaceless", 0);

    const std::vector<std::string> clips = soakClips(folder, !without.count("sound"));
    if (clips.empty()) {
        std::fprintf(stderr, "bench_soak: ffmpeg could not make the clips\n");
        return 2;
    }

    IReelboxTestHooks *hooks = ReelboxTestHooks();
    hooks->SetDebugSink([](const char16_t *, void *) {}, nullptr);
    hooks->UseDefaultRenderer();
    hooks->UseRealClock();
    hooks->SetFrameStepping(false);
    SoakHost host;
    IVideoPlayerCOM *com = GetVideoPlayerInstance();
    IVideoPlayerEx *ex = nullptr;
    com->QueryInterface(IID_IVideoPlayerEx, reinterpret_cast<void **>(&ex));
    ex->SetCallback(&host);
    ex->Release();
    com->SetFPS(30);
    HRESULT started = com->SetAdapter(0);
    for (int64_t running = 0, ended = 0; started != S_OK && hooks->EngineValue("running", &running) &&
                                         hooks->EngineValue("renderThreadEnded", &ended) && !running && !ended;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        started = com->SetAdapter(0);
    }
    if (started != S_OK) {
        std::fprintf(stderr, "bench_soak: the engine did not start\n");
        return 2;
    }
    com->SetPresentOnlyOnChange(0);

    // Playlist -> canvas -> window (which feeds the preview stream)
    const PointRect box = soakBox(640, 360);
    IZorvaneRenderTarget *canvas = nullptr;
    IZorvaneRenderTarget *window = nullptr;
    com->CreateRenderTarget(&canvas);
    canvas->BindCanvas();
    canvas->SetSize(640, 360);
    com->CreateRenderTarget(&window);
    window->BindWindow(0x7500001);
    window->SetSize(640, 360);
    window->SetCaptureToMobile(1);
    IZorvaneRenderItem *toWindow = nullptr;
    com->CreateRenderItem(&toWindow);
    toWindow->SetMedia(canvas, &box, window, &box);

    IZorvanePlaylist *list = nullptr;
    com->CreatePlayList(&list);
    for (size_t i = 0; i < clips.size(); ++i) {
        PLAY_PROPERTY entry{};
        entry.llDuration = 3000;
        entry.iPlayTimeType = 1;
        entry.llPlayCount = 1;
        int32_t key = static_cast<int32_t>(i + 1);
        IZorvaneFile *file = nullptr;
        const std::u16string path(clips[i].begin(), clips[i].end());
        if (list->AddFile(path.c_str(), &entry, &key, &file) != S_OK) {
            std::fprintf(stderr, "bench_soak: clip %zu not added\n", i);
            return 2;
        }
    }
    IZorvaneRenderItem *toCanvas = nullptr;
    com->CreateRenderItem(&toCanvas);
    toCanvas->SetMedia(list, &box, canvas, &box);
    PLAY_PROPERTY looping{};
    looping.bLoop = 1;
    toCanvas->SetPlayProperty(&looping);
    list->Play(0);

    // Recording of the canvas for the whole run
    const bool recordingOn = !without.count("recording");
    const std::string recording = folder + "/soak.mp4";
    IZorvaneOutput *output = nullptr;
    com->CreateOutput2(&output);
    IZorvaneRenderObject *input = canvas;
    output->SetVideoInput(&input, &box, &box, 1);
    output->SetVideoEncodeParam(28, 640, 360, 30, 500);
    output->SetAudioCaptureDeviceIndex(-2);
    output->SetEncodeDuration(static_cast<int32_t>((minutes + 1) * 60 * 1000));
    const std::u16string url16(recording.begin(), recording.end());
    output->SetOutputUrl(url16.c_str());
    bool recordingStarted = !recordingOn;
    for (int i = 0; i < 100 && !recordingStarted; ++i) {
        recordingStarted = com->StartEncode(ET_REALTIME) == S_OK;
        if (!recordingStarted)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!recordingStarted) {
        std::fprintf(stderr, "bench_soak: the recording did not start\n");
        return 2;
    }

    // Preview stream and its viewer
    const bool previewOn = !without.count("preview");
    BSTR previewUrl = nullptr;
    std::string endpoint = "none";
    std::unique_ptr<SoakViewer> viewer;
    if (previewOn) {
        BSTR address = CBstr::alloc(u"127.0.0.1");
        if (com->CreateOutput(&address, &previewUrl) != S_OK || !previewUrl) {
            std::fprintf(stderr, "bench_soak: no preview stream\n");
            return 2;
        }
        CBstr::free(address);
        endpoint.clear();
        for (const char16_t *c = previewUrl; *c; ++c)
            endpoint.push_back(static_cast<char>(*c));
        viewer = std::make_unique<SoakViewer>(std::atoi(endpoint.c_str() + endpoint.rfind(':') + 1));
    }

    std::printf("# %s: %zu clips of 3 s looping with cross-fades, recording to %s, preview %s\n", argv[0],
                clips.size(), recording.c_str(), endpoint.c_str());
    std::printf("# minute  rss_kb  heap_kb  open_files  threads  gl_objects  preview_bytes  recording_bytes  frames\n");
    std::fflush(stdout);
    std::vector<SoakSample> samples;
    const auto begin = std::chrono::steady_clock::now();
    const int total = static_cast<int>(minutes * 60 / sampleSeconds + 0.5);
    // Buffers, files, threads and GL objects come and go with the clips: the least of the readings
    // over one pass of the playlist (4 clips of 3 s) before each sample is the floor that a leak
    // would raise
    const auto floorWindow = std::chrono::milliseconds(std::min(15000, sampleSeconds * 500));
    for (int n = 0; n <= total; ++n) {
        const auto due = begin + std::chrono::seconds(n * sampleSeconds);
        if (n > 0)
            std::this_thread::sleep_until(due - floorWindow);
        long rss = LONG_MAX, heap = LONG_MAX, files = LONG_MAX, threads = LONG_MAX, glObjects = LONG_MAX;
        for (int reading = 0; reading == 0 || std::chrono::steady_clock::now() < due; ++reading) {
            rss = std::min(rss, soakStatusField("VmRSS"));
            heap = std::min(heap, soakHeapKb());
            files = std::min(files, soakOpenFiles());
            threads = std::min(threads, soakStatusField("Threads"));
            glObjects = std::min(glObjects, static_cast<long>(soakGlObjects()));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        int64_t frames = 0;
        hooks->EngineValue("framesRun", &frames);
        const SoakSample s{n * sampleSeconds / 60.0, rss, heap, files, threads, glObjects,
                           viewer ? viewer->bytes() : 0, soakFileSize(recording), frames};
        samples.push_back(s);
        std::printf("%8.1f  %7ld  %7ld  %10ld  %7ld  %10ld  %13lld  %15lld  %6lld\n", s.minutes, s.rssKb, s.heapKb, s.openFiles,
                    s.threads, s.glObjects, s.previewBytes, s.recordingBytes, s.frames);
        std::fflush(stdout);
    }

    // Growth from the first sample after the warm-up to the last
    const auto base = std::find_if(samples.begin(), samples.end(),
                                   [&](const SoakSample &s) { return s.minutes >= warmup - 1e-9; });
    const SoakSample &from = base != samples.end() ? *base : samples.front();
    const SoakSample &last = samples.back();
    const struct
    {
        const char *name;
        long first;
        long last;
    } figures[] = {{"rss_kb", from.rssKb, last.rssKb},
                   {"heap_kb", from.heapKb, last.heapKb},
                   {"open_files", from.openFiles, last.openFiles},
                   {"threads", from.threads, last.threads},
                   {"gl_objects", from.glObjects, last.glObjects}};
    bool flat = true;
    std::printf("# growth from minute %.1f to %.1f:", from.minutes, last.minutes);
    for (const auto &f : figures) {
        const double growth = soakGrowth(f.first, f.last);
        flat = flat && growth < 2.0;
        std::printf(" %s %ld -> %ld (%+.2f %%)", f.name, f.first, f.last, growth);
    }
    const bool moving = (!previewOn || last.previewBytes > from.previewBytes) &&
                        (!recordingOn || last.recordingBytes > from.recordingBytes) && last.frames > from.frames;
    std::printf("\n# %s; preview and recording %s\n", flat ? "flat (under 2 %)" : "GROWTH of 2 % or more",
                moving ? "kept running" : "STALLED");
    std::fflush(stdout);

    viewer.reset();
    if (previewUrl) {
        com->RemoveOutput(&previewUrl);
        CBstr::free(previewUrl);
    }
    if (recordingOn)
        com->CancelEncode();
    com->RemoveOutput2(output);
    output->Release();
    list->Stop(0);
    com->RemoveRenderItem(toCanvas);
    toCanvas->Release();
    list->Clear();
    com->RemovePlayList(list);
    list->Release();
    com->RemoveRenderItem(toWindow);
    toWindow->Release();
    for (IZorvaneRenderTarget *target : {canvas, window}) {
        com->RemoveRenderTarget(target);
        target->Release();
    }
    com->Close();
    com->Release();
    // A smoke run is too short for the figures: it only has to run
    return (flat && moving) || benchsmoke::on() ? 0 : 1;
}
