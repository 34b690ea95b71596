#pragma once

#include "imediasamplecreater.h"

#include <cstdint>

struct AVFrame;
struct AVPacket;

// What flows through the playback pipelines: a compressed packet, a decoded frame, or a marker
// (end of stream, flush, stream switch) travelling in stream order with the data. No lock: a
// sample belongs to exactly one party at a time.
class CMediaSample final : public IMediaSampleCreater
{
public:
    enum MediaKind : int32_t { KindNone = -1, KindVideo = 0, KindAudio = 1, KindThird = 3 };

    // Marker: no payload, media kind none.
    CMediaSample();
    // Moves the caller's frame reference into the sample's own frame (the caller's frame is left
    // empty for reuse).
    CMediaSample(AVFrame *frame, int32_t mediaKind);
    // Moves the caller's packet reference into the sample's own packet.
    CMediaSample(AVPacket *packet, int32_t mediaKind);
    ~CMediaSample();
    CMediaSample(const CMediaSample &) = delete;
    CMediaSample &operator=(const CMediaSample &) = delete;

    bool CreateFromBuffer(int width, int sourceStride, int height, tagColorDataType type, const uint8_t *source) override;
    bool AllocFrame(int width, int *lineSize, int height, tagColorDataType type, uint8_t **plane) override;

    // A frame of width x height in the pixel format of the layout; null for an unknown layout or
    // when memory runs out.
    static AVFrame *allocVideoFrame(int width, int height, tagColorDataType type);
    // Bytes per pixel of a host layout, 0 for an unknown one.
    static int bytesPerPixel(tagColorDataType type);

    void *payload() const { return m_isFrame ? static_cast<void *>(m_frame) : static_cast<void *>(m_packet); }
    AVFrame *frame() const { return m_isFrame ? m_frame : nullptr; }
    AVPacket *packet() const { return m_isFrame ? nullptr : m_packet; }
    bool isFrame() const { return m_isFrame; }
    int32_t mediaKind() const { return m_mediaKind; }
    int64_t duration() const { return m_duration; }
    int64_t pts() const { return m_pts; }
    int32_t userValue() const { return m_userValue; }
    int32_t streamIndex() const { return m_streamIndex; }
    int64_t flushPosition() const { return m_flushPosition; }
    bool isEndOfStream() const { return m_endOfStream; }
    bool flushClears() const { return m_flushClears; }
    // The flush flag; the flush value (0 after a seek, 1 after a loop restart) into value.
    bool isFlush(int32_t *value = nullptr) const
    {
        if (value)
            *value = m_flushValue;
        return m_flush;
    }
    bool isStreamSwitch() const { return m_streamSwitch; }
    // End-of-stream and flush markers; they never count against a queue's capacity.
    bool isMarker() const { return m_endOfStream || m_flush; }
    // Bytes the sample counts for in a queue.
    uint64_t dataSize() const;

    // Frees the current payload and moves the frame's reference in; whether a frame is now held.
    bool setFrame(AVFrame *frame, int32_t mediaKind);
    void setDuration(int64_t ms) { m_duration = ms; }
    void setPts(int64_t ms) { m_pts = ms; }
    void setEndOfStream(bool on) { m_endOfStream = on; }
    void setUserValue(int32_t value) { m_userValue = value; }
    void setFlush(bool flush, bool clears, int32_t value)
    {
        m_flush = flush;
        m_flushClears = clears;
        m_flushValue = value;
    }
    void setFlushPosition(int64_t position) { m_flushPosition = position; }
    void setStreamSwitch(int32_t streamIndex)
    {
        m_streamSwitch = true;
        m_streamIndex = streamIndex;
    }
    void swap(CMediaSample &other);

private:
    void freePayload();

    bool m_isFrame = false;
    int64_t m_duration = 0;
    int64_t m_pts = 0;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    bool m_flushClears = false;
    bool m_endOfStream = false;
    bool m_flush = false;
    int64_t m_flushPosition = 0;
    int32_t m_mediaKind = KindNone;
    int32_t m_flushValue = 0;
    bool m_streamSwitch = false;
    int32_t m_streamIndex = -1;
    int32_t m_userValue = 0;
};
