#include "playerdecoder.h"

#include "playerframequeue.h"
#include "playerpacketqueue.h"

#include <SDL2/SDL_mutex.h>
#include <SDL2/SDL_thread.h>

extern "C" {
#include <libavutil/log.h>
}

void PlayerDecoder::init(AVCodecContext *codecContext, PlayerPacketQueue *packetQueue, SDL_cond *condition)
{
    packet = av_packet_alloc();
    context = codecContext;
    queue = packetQueue;
    emptyQueueCondition = condition;
    startPts = AV_NOPTS_VALUE;
    startPtsTb = AVRational{0, 1};
    nextPts = AV_NOPTS_VALUE;
    nextPtsTb = AVRational{0, 1};
    packetSerial = -1;
    finished = 0;
    packetPending = false;
}

int PlayerDecoder::decodeFrame(AVFrame *frame, AVSubtitle *subtitle)
{
    int result = AVERROR(EAGAIN);
    for (;;) {
        if (queue->serial() == packetSerial) {
            do {
                if (queue->aborted())
                    return -1;
                switch (context->codec_type) {
                case AVMEDIA_TYPE_VIDEO:
                    result = avcodec_receive_frame(context, frame);
                    if (result >= 0)
                        frame->pts = frame->best_effort_timestamp;
                    break;
                case AVMEDIA_TYPE_AUDIO:
                    result = avcodec_receive_frame(context, frame);
                    if (result >= 0) {
                        const AVRational tb{1, frame->sample_rate};
                        if (frame->pts != AV_NOPTS_VALUE)
                            frame->pts = av_rescale_q(frame->pts, context->pkt_timebase, tb);
                        else if (nextPts != AV_NOPTS_VALUE)
                            frame->pts = av_rescale_q(nextPts, nextPtsTb, tb);
                        if (frame->pts != AV_NOPTS_VALUE) {
                            nextPts = frame->pts + frame->nb_samples;
                            nextPtsTb = tb;
                        }
                    }
                    break;
                default:
                    break;
                }
                if (result == AVERROR_EOF) {
                    finished = packetSerial;
                    avcodec_flush_buffers(context);
                    return 0;
                }
                if (result >= 0)
                    return 1;
            } while (result != AVERROR(EAGAIN));
        }

        do {
            if (queue->count() == 0)
                SDL_CondSignal(emptyQueueCondition);
            if (packetPending) {
                packetPending = false;
            } else if (queue->get(packet, true, &packetSerial) < 0) {
                return -1;
            }
            if (queue->serial() == packetSerial)
                break;
            av_packet_unref(packet);
        } while (true);

        if (PlayerPacketQueue::isFlush(packet)) {
            avcodec_flush_buffers(context);
            finished = 0;
            nextPts = startPts;
            nextPtsTb = startPtsTb;
            av_packet_unref(packet);
        } else if (context->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            int got = 0;
            result = avcodec_decode_subtitle2(context, subtitle, &got, packet);
            if (result < 0) {
                result = AVERROR(EAGAIN);
            } else {
                if (got && !packet->data)
                    packetPending = true;
                result = got ? 0 : (packet->data ? AVERROR(EAGAIN) : AVERROR_EOF);
            }
            if (!packetPending)
                av_packet_unref(packet);
        } else {
            if (avcodec_send_packet(context, packet) == AVERROR(EAGAIN)) {
                av_log(context, AV_LOG_ERROR,
                       "Receive_frame and send_packet both returned EAGAIN, which is an API violation.\n");
                packetPending = true;
            } else {
                av_packet_unref(packet);
            }
        }
    }
}

int PlayerDecoder::start(int (*body)(void *), void *argument)
{
    queue->start();
    thread = SDL_CreateThread(body, "decoder", argument);
    if (!thread) {
        av_log(nullptr, AV_LOG_ERROR, "SDL_CreateThread(): %s\n", SDL_GetError());
        return AVERROR(ENOMEM);
    }
    return 0;
}

void PlayerDecoder::abort(PlayerFrameQueue *frames)
{
    queue->abort();
    frames->signal();
    SDL_WaitThread(thread, nullptr);
    thread = nullptr;
    queue->flush();
}

void PlayerDecoder::destroy()
{
    av_packet_free(&packet);
    avcodec_free_context(&context);
}
