#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

struct SDL_cond;
struct SDL_Thread;
class PlayerFrameQueue;
class PlayerPacketQueue;

// One stream's decoder of the preview player: takes packets of the current serial from its
// queue, restarts on the flush marker, and delivers frames (or subtitles) to its thread.
class PlayerDecoder
{
public:
    void init(AVCodecContext *context, PlayerPacketQueue *queue, SDL_cond *emptyQueueCondition);
    // 1 a frame, 0 the stream ended at this serial, -1 aborted.
    int decodeFrame(AVFrame *frame, AVSubtitle *subtitle);
    // Clears the queue's abort request, puts the flush marker and starts the thread "decoder".
    int start(int (*body)(void *), void *argument);
    void abort(PlayerFrameQueue *frames);
    void destroy();

    AVPacket *packet = nullptr;
    PlayerPacketQueue *queue = nullptr;
    AVCodecContext *context = nullptr;
    int packetSerial = 0;
    int finished = 0;
    bool packetPending = false;
    SDL_cond *emptyQueueCondition = nullptr;
    int64_t startPts = AV_NOPTS_VALUE;
    AVRational startPtsTb{0, 1};
    int64_t nextPts = AV_NOPTS_VALUE;
    AVRational nextPtsTb{0, 1};
    SDL_Thread *thread = nullptr;
};
