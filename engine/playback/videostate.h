#pragma once

#include "playerclock.h"
#include "playerdecoder.h"
#include "playerframequeue.h"
#include "playerpacketqueue.h"
#include "engine/core/reelboxtypes.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

struct AVFormatContext;
struct AVStream;
struct SDL_AudioSpec;
struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Texture;
struct SDL_Window;
struct SwrContext;
struct SwsContext;
struct SDL_Thread;
struct SDL_cond;
struct SDL_mutex;

// The sound format the preview player's resampler and device work with.
struct PlayerAudioFormat
{
    int rate = 0;
    int channels = 0;
    AVChannelLayout layout{};
    AVSampleFormat format = AV_SAMPLE_FMT_NONE;
    int frameSize = 0;
    int bytesPerSecond = 0;
};

// The preview player core: one file played on its own threads ("play_thread", "read_thread",
// a "decoder" per stream), with its own sound device (SDL2) and its picture drawn into the host's
// window through an SDL2 renderer. The audio clock is the master whenever there is sound.
class VideoState
{
public:
    // Opens an SDL playback device for the wanted spec (tests replace it); 0 when refused.
    using AudioOpener = uint32_t (*)(const SDL_AudioSpec *wanted, SDL_AudioSpec *obtained);

    VideoState();
    ~VideoState();
    VideoState(const VideoState &) = delete;
    VideoState &operator=(const VideoState &) = delete;

    // Starts the play thread on the file: state 1, paused; loop != 0 repeats endlessly.
    bool start(const char *fileName, HWND window, int loop);
    // Asks the play thread to end the player (state 15 when done).
    void quit() { quitRequest = true; }
    // Waits for the play thread after quit (or after it ended by itself).
    void join();
    void setPause(bool pause);
    void stepToNextFrame();
    // Milliseconds; ignored while a seek is pending.
    void seek(int64_t ms);
    double masterClock() const;
    bool hasAudio() const { return audioStream != nullptr; }

    // The sound device for the wanted layout, channel count and rate: its buffer size in bytes,
    // the device format in out, or -1 (with its log lines) when every combination is refused.
    int openAudioDevice(const AVChannelLayout *wantedLayout, int wantedRate, PlayerAudioFormat *out);
    // Writes len bytes of src into dst at the volume (128 = full scale, copied as is).
    static void mixSound(uint8_t *dst, const uint8_t *src, int len, int volume);
    static void setAudioOpener(AudioOpener opener);

    // Settings and state (PLAYER_STATE numbering: 1 opening, 2 opened, 3 open failed, 15 closed).
    std::atomic<int> state{0};
    int seekByBytes = -1;
    int startVolume = 100;
    std::atomic<int> volume{128};
    int loop = 1;
    bool displayDisabled = false;
    bool audioDisabled = false;
    bool subtitleDisabled = false;
    int infiniteBuffer = -1;
    // Display rectangle inside the window
    std::atomic<int> xLeft{0}, yTop{0}, width{0}, height{0};

    // Player
    std::atomic<bool> quitRequest{false};
    std::atomic<bool> abortRequest{false};
    std::atomic<bool> paused{false};
    bool lastPaused = false;
    std::atomic<bool> step{false};
    bool forceRefresh = false;
    std::atomic<bool> seekRequest{false};
    int seekFlags = 0;
    int64_t seekPos = 0;
    int64_t seekRel = 0;
    int readPauseReturn = 0;
    AVFormatContext *ic = nullptr;
    bool realtime = false;
    bool eof = false;
    PlayerClock audioClock, videoClock, externalClock;
    PlayerPacketQueue audioQueue, videoQueue, subtitleQueue;
    PlayerFrameQueue pictureFrames, subtitleFrames, soundFrames;
    PlayerDecoder audioDecoder, videoDecoder, subtitleDecoder;
    int audioIndex = -1, videoIndex = -1, subtitleIndex = -1;
    AVStream *audioStream = nullptr;
    AVStream *videoStream = nullptr;
    AVStream *subtitleStream = nullptr;
    PlayerAudioFormat audioSource, audioTarget;
    int audioHwBufferSize = 0;
    uint8_t *audioBuffer = nullptr;
    uint8_t *audioBuffer1 = nullptr;
    unsigned audioBuffer1Size = 0;
    unsigned audioBufferSize = 0;
    int audioBufferIndex = 0;
    int audioWriteBufferSize = 0;
    double audioClockValue = 0;
    int audioClockSerial = -1;
    SwrContext *swrContext = nullptr;
    double frameTimer = 0;
    double maxFrameDuration = 0;
    SwsContext *imageConvert = nullptr;
    SwsContext *subtitleConvert = nullptr;
    // Rows with room to spare that pictures are converted into before they reach a texture
    std::vector<uint8_t> scaledPixels;
    SDL_Texture *pictureTexture = nullptr;
    SDL_Texture *subtitleTexture = nullptr;
    SDL_cond *continueReadThread = nullptr;
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    std::string rendererName;
    uint32_t audioDevice = 0;
    int64_t audioCallbackTime = 0;
    std::string fileName;
    HWND hostWindow = 0;
    SDL_Thread *playThread = nullptr;
    SDL_Thread *readThread = nullptr;
    std::atomic<int> audioOpenResult{0};
    std::atomic<int> videoOpenResult{0};
    int showMode = -1;
    // Pictures shown since the file opened (diagnostics and tests)
    std::atomic<int64_t> picturesShown{0};

private:
    static int playThreadEntry(void *arg);
    static int readThreadEntry(void *arg);
    static int audioThreadEntry(void *arg);
    static int videoThreadEntry(void *arg);
    static int subtitleThreadEntry(void *arg);
    static void audioCallback(void *opaque, uint8_t *stream, int len);
    static int interruptCallback(void *opaque);

    int playThreadBody();
    int readThreadBody();
    int audioThreadBody();
    int videoThreadBody();
    int subtitleThreadBody();
    bool openPlayer();
    void closePlayer();
    int openStream(int index);
    // Hands the opened codec of the stream at index to its decoder and starts the decoder's thread;
    // fromStreamStart: time stamps start at the stream's start. Negative on failure.
    int startDecoder(PlayerDecoder &decoder, PlayerPacketQueue &queue, int (*entry)(void *), AVCodecContext *context,
                     int index, int &streamIndex, AVStream *&stream, bool fromStreamStart);
    void closeStream(int index);
    void togglePause();
    void seekTo(int64_t pos, int64_t rel, bool byBytes);
    int decodeSoundFrame();
    void checkExternalClockSpeed();
    void refreshPicture(double *remaining);
    double computeTargetDelay(double delay) const;
    double pictureDuration(const PlayerFrame *frame, const PlayerFrame *next) const;
    void updateVideoPts(double pts, int serial);
    void displayPicture();
    bool createRenderer();
    bool uploadTexture(SDL_Texture **texture, AVFrame *frame);
    bool scaleToTexture(SwsContext *convert, const uint8_t *const *data, const int *linesize, int w, int h,
                        SDL_Texture *texture, const SDL_Rect *area);
    bool reallocTexture(SDL_Texture **texture, uint32_t format, int w, int h, int blend, bool clear);
    void destroyRenderer();
    bool streamHasEnoughPackets(AVStream *stream, int index, PlayerPacketQueue *queue) const;

    SDL_mutex *m_waitLock = nullptr;
    bool m_sdlAudio = false;
    bool m_sdlVideo = false;
};
