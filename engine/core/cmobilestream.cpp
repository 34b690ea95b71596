#include "cmobilestream.h"
#include "cthreadsignalstack.h"

#include "cengineclock.h"
#include "crendertarget.h"
#include "imobileframesink.h"
#include "itimesource.h"
#include "ivideorender.h"
#include "engine/render/zpcoutputstream.h"

#include <cctype>
#include <chrono>

CMobileStream::CMobileStream() = default;

CMobileStream::~CMobileStream()
{
    stopFeeder();
}

bool CMobileStream::isStreamAddress(const std::string &address)
{
    // The address becomes part of the stream's URL: names and numeric addresses only
    if (address.empty() || address.size() > 253)
        return false;
    for (char c : address)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    return true;
}

int32_t CMobileStream::openStream(const std::string &address, std::string *endpoint,
                                  std::shared_ptr<IVideoRender> renderer)
{
    if (!isStreamAddress(address))
        return E_FAIL;
    {
        std::lock_guard<std::mutex> guard(m_serverLock);
        if (!m_server) {
            auto server = std::make_shared<ZPCOutputStream>();
            if (server->init(kWidth, kHeight, 15) < 0)
                return E_FAIL;
            m_server = server;
        }
        std::string opened;
        if (m_server->addClient(address, &opened) < 0)
            return E_FAIL;
        if (endpoint)
            *endpoint = opened;
    }
    startFeeder(std::move(renderer));
    return S_OK;
}

void CMobileStream::closeStream(const std::string &endpoint)
{
    bool last = false;
    {
        std::lock_guard<std::mutex> guard(m_serverLock);
        if (!m_server)
            return;
        m_server->removeClient(endpoint);
        last = m_server->clientCount() == 0;
    }
    if (last)
        stopFeeder();
}

size_t CMobileStream::streamCount()
{
    std::lock_guard<std::mutex> guard(m_serverLock);
    return m_server ? m_server->clientCount() : 0;
}

void CMobileStream::setSink(IMobileFrameSink *sink)
{
    m_sink = sink;
}

void CMobileStream::startFeeder(std::shared_ptr<IVideoRender> renderer)
{
    if (m_feeder.joinable())
        return;
    m_stop = false;
    m_feeder = std::thread([this, renderer = std::move(renderer)] {
        CThreadSignalStack::prepare();
        feederLoop(renderer);
    });
}

void CMobileStream::stopFeeder()
{
    m_stop = true;
    m_framesChanged.notify_all();
    if (m_feeder.joinable())
        m_feeder.join();
}

size_t CMobileStream::waitingFrames()
{
    std::lock_guard<std::mutex> guard(m_framesLock);
    return m_frames.size();
}

void CMobileStream::captureFrames(IVideoRender *render, const std::vector<CRenderTarget *> &targets)
{
    if (!render)
        return;
    for (CRenderTarget *target : targets) {
        if (target->Kind() != CRenderTarget::KindWindow || target->current().captureToMobile == 0)
            continue;
        if (waitingFrames() >= kMaxWaiting)
            return;
        // At most 15 frames a second on the system clock; the stream's time is the sum of the
        // intervals between taken frames
        const uint32_t now = CEngineClock::timeSource()->tickMs();
        if (m_haveLast) {
            int64_t elapsed = static_cast<int64_t>(now) - static_cast<int64_t>(m_lastTime);
            if (now < m_lastTime)
                elapsed = static_cast<int64_t>(now) + 2147483647 - static_cast<int64_t>(m_lastTime);
            if (static_cast<float>(elapsed) < m_interval)
                continue;
            m_time += static_cast<int32_t>(elapsed);
        }
        m_lastTime = now;
        m_haveLast = true;
        int64_t texture = 0;
        {
            std::lock_guard<std::mutex> guard(m_freeLock);
            if (!m_free.empty()) {
                texture = m_free.front();
                m_free.pop_front();
            }
        }
        if (!texture && !render->CreateTexture(kWidth, kHeight, 0, 1, &texture))
            continue;
        if (target->swapChain()) {
            render->CopySwapChainToTexture(target->swapChain(), texture);
        } else if (render->SetRenderTarget(RTK_TEXTURE, texture)) {
            render->ClearTarget(0xFF000000u);
        }
        render->PrepareRead(texture);
        {
            std::lock_guard<std::mutex> guard(m_framesLock);
            m_frames.push_back(Frame{texture, m_time.load()});
        }
        m_framesChanged.notify_all();
    }
}

void CMobileStream::feederLoop(std::shared_ptr<IVideoRender> renderer)
{
    std::vector<uint8_t> pixels;
    while (!m_stop.load()) {
        Frame frame{0, 0};
        {
            std::unique_lock<std::mutex> lock(m_framesLock);
            if (m_frames.empty()) {
                m_framesChanged.wait_for(lock, std::chrono::milliseconds(100));
                continue;
            }
            frame = m_frames.front();
            m_frames.pop_front();
        }
        int32_t width = 0;
        int32_t height = 0;
        if (renderer && renderer->GetTextureSize(frame.texture, &width, &height) && width > 0 && height > 0) {
            pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
            auto size = static_cast<int32_t>(pixels.size());
            IMobileFrameSink *sink = m_sink.load();
            if (renderer->ReadTexture(frame.texture, nullptr, pixels.data(), 3, &size)) {
                if (sink) {
                    sink->PushMobileFrame(pixels.data(), width, height, frame.time);
                } else {
                    std::shared_ptr<ZPCOutputStream> server;
                    {
                        std::lock_guard<std::mutex> guard(m_serverLock);
                        server = m_server;
                    }
                    // The server takes pictures of its own size
                    if (server && width == kWidth && height == kHeight)
                        server->pushFrame(pixels.data(), frame.time);
                }
            }
        }
        std::lock_guard<std::mutex> guard(m_freeLock);
        m_free.push_back(frame.texture);
    }
}

void CMobileStream::releaseTextures(IVideoRender *render)
{
    std::deque<int64_t> all;
    {
        std::lock_guard<std::mutex> guard(m_framesLock);
        for (const Frame &frame : m_frames)
            all.push_back(frame.texture);
        m_frames.clear();
    }
    {
        std::lock_guard<std::mutex> guard(m_freeLock);
        all.insert(all.end(), m_free.begin(), m_free.end());
        m_free.clear();
    }
    if (!render)
        return;
    for (int64_t texture : all)
        render->ReleaseTexture(texture);
}
