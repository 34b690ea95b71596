#pragma once

#include "cstreamdecoder.h"

struct AVFrame;

// Decodes the audio packets of one stream (packet queue "AudioDecoderInput") into frames for the
// render queue ("AudioRenderInput") on its thread "CAudioDecoder". A stream-switch marker reopens
// the codec on another audio stream of the same input.
class CAudioDecoder : public CStreamDecoder
{
public:
    CAudioDecoder();
    ~CAudioDecoder() override;

    bool Open(AVFormatContext *input, int streamIndex, SDL_cond *continueCondition);
    // A new codec context for another stream of the input, or null.
    AVCodecContext *OpenStreamCodec(AVFormatContext *input, int streamIndex);
    void Close();
    void Play() { startDecoding(); }
    void SetOutputQueue(CQueue *queue) { m_outputQueue = queue; }

protected:
    int ThreadProc() override;

private:
    void reset();
    // Opens a codec context on the stream; the start-pts rule is applied to startPts/startTb.
    AVCodecContext *openCodec(AVFormatContext *input, int streamIndex, bool forSwitch);
    void receiveFrames(AVFrame *frame);
    void switchStream(int streamIndex);

    // Draining the codec at a loop restart: its end is not the stream's
    bool m_drainingPass = false;
};
