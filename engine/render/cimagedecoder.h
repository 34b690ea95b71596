#pragma once

#include "cpictureworkersource.h"

#include <cstdint>
#include <string>
#include <vector>

// The media source of one still picture file: decoded once at open (any picture FFmpeg reads,
// scaled to fit the maximum texture size), handed on as one BGRA frame followed by an
// end-of-stream marker; every seek repeats the picture.
class CImageDecoder : public CPictureWorkerSource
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
    int32_t GetSourceKind() override { return 2; }
    // False once closed.
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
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
    void releasePicture() override;

    std::u16string m_path;
    std::vector<uint8_t> m_pixels;
};

// Writes a fully transparent 32-bit picture of width x height; the format follows the path's
// extension (".png", ".bmp", ".jpg"/".jpeg" ...). True when the file was written.
bool writeBlankImage(const char16_t *path, int32_t width, int32_t height);
// The same, under the engine core's name.
inline bool writeTransparentPng(const char16_t *path, int32_t width, int32_t height)
{
    return writeBlankImage(path, width, height);
}
