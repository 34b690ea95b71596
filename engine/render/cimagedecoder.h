#pragma once

#include "cbaseinputsource.h"
#include "cqueue.h"
#include "cthread.h"

#include <cstdint>
#include <string>
#include <vector>

// The media source of one still picture file: decoded once at open (any picture FFmpeg reads,
// scaled to fit the maximum texture size), handed on as one BGRA frame followed by an
// end-of-stream marker; every seek repeats the picture.
class CImageDecoder : public CBaseInputSource, public CThread
{
public:
    CImageDecoder();
    ~CImageDecoder() override;

    bool Init() override;
    void Uninit() override;
    CBaseInputSource *Clone() override;
    void Close() override;
    void Play() override;
    void Pause() override;
    int64_t GetDuration() override { return 0; }
    int32_t GetSourceKind() override { return 2; }
    CQueue *GetVideoQueue() override { return &m_queue; }
    CQueue *GetAudioQueue() override { return nullptr; }
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *, int64_t *, int32_t *, int32_t *) override { return false; }
    bool GetFileInfo(FILE_INFO *) override { return false; }
    void SetPlayProperty(const PLAY_PROPERTY &property) override { m_playProperty = property; }
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    // Decodes the file; false when it cannot be read or decoded (the state stays Opening).
    bool Open(const std::u16string &path);
    // Queues the picture as a frame stamped with the seek position; false without a renderer or
    // memory.
    bool PushImage();

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // The held picture: width x height x 4 bytes, B, G, R, A, top row first.
    const std::vector<uint8_t> &pixels() const { return m_pixels; }

protected:
    int ThreadProc() override;

private:
    void pushEndOfStream();

    std::u16string m_path;
    CQueue m_queue;
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pixelFormat = -1;
};

// Writes a fully transparent 32-bit picture of width x height; the format follows the path's
// extension (".png", ".bmp", ".jpg"/".jpeg" ...). True when the file was written.
bool writeBlankImage(const char16_t *path, int32_t width, int32_t height);
// The same, under the engine core's name.
inline bool writeTransparentPng(const char16_t *path, int32_t width, int32_t height)
{
    return writeBlankImage(path, width, height);
}
