#pragma once

#include "iffvideoencoder.h"
#include "iffvideoencoderdelegate.h"
#include "ifffilterdelegate.h"
#include "iobservable.h"

#include <memory>
#include <mutex>
#include <vector>

class FFH264Encoder;

// One preview encoding shared by every client stream: each packet goes to all observers.
class MediaVideoEncoder : public IObservable, public IFFVideoEncoderDelegate, public IFFFilterDelegate
{
public:
    MediaVideoEncoder();
    ~MediaVideoEncoder() override;

    void addObserver(IObserver *observer) override;
    void removeObserver(IObserver *observer) override;
    void clearObservers() override;
    void notifyObservers(AVPacket *packet) override;
    size_t observerCount() override;
    void onEncodedPacket(AVPacket *packet) override;

    int open(const IFFVideoEncoder::Settings &settings);
    int encode(AVFrame *frame);
    // Null until opened.
    AVCodecContext *codecContext();

private:
    std::mutex m_lock;
    std::vector<IObserver *> m_observers;
    std::unique_ptr<FFH264Encoder> m_encoder;
};
