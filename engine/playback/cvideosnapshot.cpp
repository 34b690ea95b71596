#include "cvideosnapshot.h"

#include "engine/core/clocalmedia.h"
#include "engine/core/cenginelog.h"
#include "engine/core/ctextconv.h"
#include "framegeometry.h"

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

extern char **environ;

namespace {
// 5 s, or ZV_SNAPSHOT_TIMEOUT_MS (a machine so loaded that the converter needs longer, as a busy
// test machine)
int initialSnapshotTimeout()
{
    const char *set = std::getenv("ZV_SNAPSHOT_TIMEOUT_MS");
    const long value = set ? std::strtol(set, nullptr, 10) : 0;
    return value > 0 && value <= 600000 ? static_cast<int>(value) : 5000;
}

std::mutex videoSnapshotLock;
std::string videoSnapshotProgram = "/usr/bin/ffmpeg";
int videoSnapshotTimeout = initialSnapshotTimeout();
// The programs running now, and how often all were cancelled (a start that raced a cancel is
// killed at once)
std::set<pid_t> videoSnapshotRunning;
uint64_t videoSnapshotCancels = 0;
} // namespace

void CVideoSnapshot::setProgram(const std::string &path)
{
    std::lock_guard<std::mutex> guard(videoSnapshotLock);
    videoSnapshotProgram = path.empty() ? "/usr/bin/ffmpeg" : path;
}

void CVideoSnapshot::cancelAll()
{
    std::lock_guard<std::mutex> guard(videoSnapshotLock);
    ++videoSnapshotCancels;
    // The calls that started them reap them
    for (pid_t pid : videoSnapshotRunning)
        kill(pid, SIGKILL);
}

int CVideoSnapshot::runningCount()
{
    std::lock_guard<std::mutex> guard(videoSnapshotLock);
    return static_cast<int>(videoSnapshotRunning.size());
}

void CVideoSnapshot::setTimeoutMs(int timeoutMs)
{
    std::lock_guard<std::mutex> guard(videoSnapshotLock);
    videoSnapshotTimeout = timeoutMs > 0 ? timeoutMs : 5000;
}

std::string CVideoSnapshot::decoderFor(const std::string &videoPath)
{
    if (videoPath.empty() || clocalmedia::isSpecialFile(videoPath))
        return {};
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, videoPath.c_str(), nullptr, nullptr) < 0)
        return {};
    std::string name;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream *stream = input->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        const AVCodec *chosen = videoDecoderFor(stream);
        if (chosen && chosen != avcodec_find_decoder(stream->codecpar->codec_id))
            name = chosen->name;
        break;
    }
    avformat_close_input(&input);
    return name;
}

std::vector<std::string> CVideoSnapshot::arguments(const std::string &videoPath, int64_t timeMs, int width,
                                                   int height, const std::string &imagePath, const std::string &decoder)
{
    const float seconds = static_cast<float>(timeMs) / 1000.0f;
    char secondsText[64];
    std::snprintf(secondsText, sizeof(secondsText), "%f", static_cast<double>(seconds));
    std::vector<std::string> args = {"-y", "-ss", secondsText};
    // The decoder the engine plays the stream with (libvpx for VP9 with alpha: the program's
    // native one drops the alpha plane)
    if (!decoder.empty()) {
        args.emplace_back("-c:v");
        args.push_back(decoder);
    }
    for (const char *tail : {"-i", videoPath.c_str(), "-frames", "1", "-f", "image2"})
        args.emplace_back(tail);
    if (width >= 1 && height >= 1) {
        // The picture as shown (the program turns it by its display matrix), fitted into the box
        // with its own shape, bars around it
        const std::string w = std::to_string(width);
        const std::string h = std::to_string(height);
        args.emplace_back("-vf");
        // Bars of a picture with alpha are transparent
        args.emplace_back("scale=" + w + ":" + h + ":force_original_aspect_ratio=decrease,pad=" + w + ":" + h + ":-1:-1" +
                          (decoder.empty() ? "" : ":color=black@0"));
    }
    args.push_back(imagePath);
    return args;
}

int CVideoSnapshot::saveVideoSnapshot(const char16_t *videoPath, int64_t timeMs, int width, int height,
                                      const char16_t *imagePath)
{
    if (!videoPath || !imagePath)
        return 0;
    std::string program;
    int timeoutMs;
    uint64_t cancels;
    {
        std::lock_guard<std::mutex> guard(videoSnapshotLock);
        program = videoSnapshotProgram;
        timeoutMs = videoSnapshotTimeout;
        cancels = videoSnapshotCancels;
    }
    if (program.empty() || program[0] != '/' || access(program.c_str(), X_OK) != 0) {
        CEngineLog::logToHost("SaveVideoSnapshot: %s is not there", program.c_str());
        return 0;
    }
    const std::string video = CTextConv::toUtf8(videoPath);
    const std::vector<std::string> args =
        arguments(video, timeMs, width, height, CTextConv::toUtf8(imagePath), decoderFor(video));
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    // No terminal, no input: the program runs unseen in its own folder
    const std::string folder = program.substr(0, program.rfind('/') + 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        CEngineLog::logToHost("SaveVideoSnapshot: cannot start %s", program.c_str());
        return 0;
    }
    bool cancelled = false;
    {
        std::lock_guard<std::mutex> guard(videoSnapshotLock);
        videoSnapshotRunning.insert(pid);
        if (videoSnapshotCancels != cancels) {
            kill(pid, SIGKILL);
            cancelled = true;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    pid_t done = 0;
    while (!cancelled) {
        done = waitpid(pid, &status, WNOHANG);
        if (done != 0)
            break;
        {
            std::lock_guard<std::mutex> guard(videoSnapshotLock);
            cancelled = videoSnapshotCancels != cancels;
        }
        if (cancelled)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            CEngineLog::logToHost("SaveVideoSnapshot: %s did not finish in %d ms", program.c_str(), timeoutMs);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == 0) {
        // Cancelled or too slow: ended here and reaped, never left behind
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    {
        std::lock_guard<std::mutex> guard(videoSnapshotLock);
        videoSnapshotRunning.erase(pid);
    }
    return done == pid && !cancelled && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}
