#include "mediavideoencoder.h"

#include "ffh264encoder.h"
#include "iobserver.h"

#include <algorithm>

MediaVideoEncoder::MediaVideoEncoder() : m_encoder(new FFH264Encoder(this)) {}

MediaVideoEncoder::~MediaVideoEncoder()
{
    m_encoder.reset();
}

void MediaVideoEncoder::addObserver(IObserver *observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_observers.push_back(observer);
}

void MediaVideoEncoder::removeObserver(IObserver *observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void MediaVideoEncoder::clearObservers()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_observers.clear();
}

void MediaVideoEncoder::notifyObservers(AVPacket *packet)
{
    std::vector<IObserver *> observers;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        observers = m_observers;
    }
    for (IObserver *observer : observers)
        observer->onNotify(this, packet);
}

size_t MediaVideoEncoder::observerCount()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_observers.size();
}

void MediaVideoEncoder::onEncodedPacket(AVPacket *packet)
{
    notifyObservers(packet);
}

int MediaVideoEncoder::open(const IFFVideoEncoder::Settings &settings)
{
    return m_encoder->open(settings);
}

int MediaVideoEncoder::encode(AVFrame *frame)
{
    return m_encoder->encode(frame);
}

AVCodecContext *MediaVideoEncoder::codecContext()
{
    return m_encoder->codecContext();
}
