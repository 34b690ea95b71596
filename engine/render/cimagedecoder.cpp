#include "cimagedecoder.h"

#include "cglrender.h"
#include "engine/playback/cmediasample.h"
#include "cpicturefile.h"
#include "libpngdecoder.h"
#include "engine/core/ctextconv.h"
#include "engine/playback/playbacktypes.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {
void imageDecoderSleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string imageDecoderExtension(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}
} // namespace

CImageDecoder::CImageDecoder()
    : CPictureWorkerSource("CImageDecoder")
{
}

CImageDecoder::~CImageDecoder() = default;

bool CImageDecoder::Init()
{
    resetState();
    m_pixelFormat = -1;
    m_width = 0;
    m_height = 0;
    m_pixels.clear();
    return true;
}

void CImageDecoder::Uninit() {}

bool CImageDecoder::Open(const std::u16string &path)
{
    addLine("CImageDecoder::Open");
    m_state = PS_OPENING;
    m_path = path;
    CPictureFile::Picture picture;
    if (!CPictureFile::decodeFile(CTextConv::toUtf8(path), &picture) || picture.width <= 0 || picture.height <= 0)
        return false;
    // Pictures larger than the maximum texture are scaled to fit
    const int32_t maxWidth = CGLRender::maxTextureWidth();
    const int32_t maxHeight = CGLRender::maxTextureHeight();
    const int32_t w = picture.width;
    const int32_t h = picture.height;
    const float ratio = static_cast<float>(w) / static_cast<float>(h);
    int32_t fitWidth = w;
    int32_t fitHeight = h;
    if (w > maxWidth && (h <= maxHeight || ratio > 1.0f)) {
        fitWidth = maxWidth;
        fitHeight = static_cast<int32_t>(static_cast<float>(maxWidth) / ratio);
    } else if (w > maxWidth) {
        fitWidth = static_cast<int32_t>(static_cast<float>(maxHeight) * ratio);
        fitHeight = maxHeight;
    } else if (h > maxHeight) {
        fitWidth = static_cast<int32_t>(static_cast<float>(maxHeight) * ratio);
        fitHeight = maxHeight;
    }
    fitWidth = std::max(fitWidth, 1);
    fitHeight = std::max(fitHeight, 1);
    if (fitWidth != w || fitHeight != h) {
        CPictureFile::Picture scaled;
        if (!CPictureFile::scale(picture, fitWidth, fitHeight, &scaled))
            return false;
        picture = std::move(scaled);
    }
    m_pixels.swap(picture.bgra);
    m_width = picture.width;
    m_height = picture.height;
    m_opened = true;
    m_pixelFormat = AV_PIX_FMT_BGRA;
    m_queue.open("ImageDecoderOutput", 3);
    m_queue.start();
    return true;
}

CBaseInputSource *CImageDecoder::Clone()
{
    CImageDecoder *copy = new CImageDecoder;
    copy->Init();
    return finishClone(copy, copy->Open(m_path));
}

void CImageDecoder::Play()
{
    addLine("CImageDecoder::Play");
    CPictureWorkerSource::Play();
}

void CImageDecoder::Pause()
{
    addLine("CImageDecoder::Pause");
    CPictureWorkerSource::Pause();
}

void CImageDecoder::Close()
{
    addLine("CImageDecoder::Close");
    CPictureWorkerSource::Close();
}

void CImageDecoder::releasePicture()
{
    m_pixels.clear();
    m_pixels.shrink_to_fit();
}

bool CImageDecoder::GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect)
{
    if (m_state == PS_CLOSED)
        return false;
    return CPictureWorkerSource::GetVideoFormat(pixelFormat, width, height, aspect);
}

void CImageDecoder::OnDeviceLost()
{
    addLine("CImageDecoder::OnDeviceLost");
    // A re-push under way finishes before the queue is emptied
    while (m_running && m_seekPending && isRunning())
        imageDecoderSleep(1);
    m_queue.clear();
}

void CImageDecoder::OnDeviceReset()
{
    addLine("CImageDecoder::OnDeviceReset");
    m_seekPending = true;
}

bool CImageDecoder::PushImage()
{
    addLine("CImageDecoder::PushImage");
    if (!m_renderer || m_pixels.empty())
        return false;
    // The renderer shares no decoding device here: the picture travels as a memory frame
    AVFrame *frame = av_frame_alloc();
    if (!frame)
        return false;
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = m_width;
    frame->height = m_height;
    if (av_frame_get_buffer(frame, 1) < 0) {
        av_frame_free(&frame);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    for (int32_t y = 0; y < m_height; ++y)
        std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0], m_pixels.data() + y * rowBytes,
                    rowBytes);
    frame->key_frame = 1;
    frame->pts = 0;
    frame->pkt_duration = m_playProperty.llDuration;
    const int64_t position = m_seekTarget.load();
    CMediaSample *sample = new CMediaSample(frame, CMediaSample::KindVideo);
    av_frame_free(&frame);
    sample->setPts(position);
    sample->setDuration(m_playProperty.llDuration);
    const bool pushed = m_queue.push(sample);
    m_position = position;
    return pushed;
}

void CImageDecoder::pushEndOfStream()
{
    addLine("CImageDecoder::EndOfStream");
    CMediaSample *marker = new CMediaSample;
    marker->setEndOfStream(true);
    marker->setUserValue(0);
    m_queue.push(marker);
    m_endOfStream = true;
}

int CImageDecoder::ThreadProc()
{
    if (!PushImage())
        addLine("PushImage = Failed!");
    pushEndOfStream();
    while (m_running) {
        if (!m_seekPending) {
            imageDecoderSleep(1);
            continue;
        }
        m_seekPending = false;
        addLine("CImageDecoder::Flush");
        m_queue.clear();
        CMediaSample *marker = new CMediaSample;
        marker->setFlush(true, true, 0);
        m_queue.push(marker);
        if (!PushImage())
            addLine("PushImage = Failed!");
        pushEndOfStream();
    }
    return 0;
}

bool writeBlankImage(const char16_t *path, int32_t width, int32_t height)
{
    if (!path || width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > (int64_t{1} << 28))
        return false;
    const std::string file = CTextConv::toUtf8(path);
    const std::string extension = imageDecoderExtension(file);
    const bool jpeg = extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "jfif";
    if (extension != "png" && extension != "bmp" && extension != "dib" && extension != "tga" && !jpeg)
        return false;
    // stb's file writers do not look at the writes' results: a full disk or a size limit would
    // pass for a picture written
    struct Output
    {
        FILE *file;
        bool failed;
    } output{std::fopen(file.c_str(), "wb"), false};
    if (!output.file)
        return false;
    auto write = [](void *context, void *data, int size) {
        auto *out = static_cast<Output *>(context);
        if (!out->failed && std::fwrite(data, 1, static_cast<size_t>(size), out->file) != static_cast<size_t>(size))
            out->failed = true;
    };
    int encoded = 0;
    // stb's own deflate takes a fifth of a second for a blank full-HD picture, libpng's fastest level
    // a hundredth
    const std::vector<uint8_t> pixels(extension == "png" ? 0 : static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (extension == "png")
        encoded = writeBlankPng(output.file, width, height) ? 1 : 0;
    else if (extension == "tga")
        encoded = stbi_write_tga_to_func(write, &output, width, height, 4, pixels.data());
    else if (jpeg)
        encoded = stbi_write_jpg_to_func(write, &output, width, height, 4, pixels.data(), 90);
    else
        encoded = stbi_write_bmp_to_func(write, &output, width, height, 4, pixels.data());
    const bool closed = std::fclose(output.file) == 0;
    return encoded != 0 && !output.failed && closed;
}
