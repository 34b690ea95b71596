#include "sequenceframes.h"
#include "engine/core/cthreadsignalstack.h"

#include "engine/core/cenginelog.h"
#include "engine/playback/cfileinfo.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/core/ctextconv.h"
#include "iimagedecoder.h"
#include "imagedecoderfactory.h"
#include "picturefolder.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
// Picture type by the text after the last dot (exact): 0 png, 1 jpg, 2 tif
int32_t sequenceFramesPictureType(const std::string &path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return -1;
    const std::string extension = path.substr(dot + 1);
    if (extension == "png")
        return 0;
    if (extension == "jpg")
        return 1;
    if (extension == "tif")
        return 2;
    return -1;
}

// Decoder kinds tried per picture type, in order: libpng then the general decoder for PNG,
// TurboJPEG then the general decoder for JPEG, the general decoder for TIFF
const std::vector<int32_t> &sequenceFramesPreferences(int32_t type)
{
    static const std::vector<int32_t> preferences[3] = {{2, 0}, {3, 0}, {0}};
    return preferences[type];
}

CMediaSample *sequenceFramesMarker(bool flush, bool clears, int32_t serial)
{
    CMediaSample *marker = new CMediaSample;
    marker->setFlush(flush, clears, serial);
    return marker;
}

CMediaSample *sequenceFramesEndMarker(int32_t code)
{
    CMediaSample *marker = new CMediaSample;
    marker->setEndOfStream(true);
    marker->setUserValue(code);
    return marker;
}

// Registered when the library loads: folders given to GetFileInfo are described by this source
const bool sequenceFramesProbeRegistered = [] {
    CFileInfo::setSequenceProbe(&SequenceFrames::probeFolder);
    return true;
}();
} // namespace

SequenceFrames::SequenceFrames()
{
    (void)sequenceFramesProbeRegistered;
}

SequenceFrames::~SequenceFrames()
{
    Close();
}

bool SequenceFrames::Init()
{
    Close();
    m_folder.clear();
    m_frameRate = 30;
    m_width = 0;
    m_height = 0;
    m_nextIndex = 0;
    m_outputQueue.reset();
    m_readerStop = false;
    m_outputStop = false;
    m_opened = false;
    m_ownPlayProperty = PLAY_PROPERTY{};
    return true;
}

bool SequenceFrames::Open(const std::u16string &folder, int32_t threadId)
{
    (void)threadId;
    m_state = PS_OPENING;
    m_pictures.clear();
    std::string utf8 = CTextConv::toUtf8(folder);
    if (utf8.size() > 4096)
        utf8.resize(4096);
    PictureFolder::scanFolder(utf8, [this](const std::string &path) {
        const int32_t type = sequenceFramesPictureType(path);
        if (type >= 0 && path.size() <= 4096)
            m_pictures.emplace_back(path, type);
        return true;
    });
    std::sort(m_pictures.begin(), m_pictures.end(),
              [](const std::pair<std::string, int32_t> &a, const std::pair<std::string, int32_t> &b) {
                  return PictureFolder::naturalLess(a.first, b.first);
              });
    if (m_pictures.empty() || !probe()) {
        m_pictures.clear();
        m_outputQueue.reset();
        m_state = PS_OPEN_FAILED;
        return false;
    }
    m_outputQueue = std::make_shared<CQueue>();
    m_outputQueue->open("SequenceFramesDecoderOutput", 3);
    m_outputQueue->start();
    m_state = PS_OPENED;
    m_opened = true;
    m_folder = folder;
    const unsigned hardware = std::thread::hardware_concurrency();
    m_workerCount = hardware > 0 ? static_cast<int32_t>(hardware) : 1;
    return true;
}

bool SequenceFrames::probe()
{
    m_chosenKind = {{-1, -1, -1}};
    for (const auto &picture : m_pictures) {
        const int32_t type = picture.second;
        if (m_chosenKind[type] >= 0)
            continue;
        for (int32_t kind : sequenceFramesPreferences(type)) {
            std::shared_ptr<IImageDecoder> decoder = createDecoder(kind);
            int32_t width = 0;
            int32_t height = 0;
            if (decoder && decoder->Open(picture.first.c_str()) && decoder->GetSize(&width, &height) && width > 0 &&
                height > 0) {
                m_chosenKind[type] = kind;
                if (m_width == 0 && m_height == 0) {
                    m_width = width;
                    m_height = height;
                }
                decoder->Close();
                break;
            }
            if (decoder)
                decoder->Close();
        }
        if (m_chosenKind[type] < 0) {
            CEngineLog::logToHost("sequence frame: Try Decode %s failed", picture.first.c_str());
            return false;
        }
    }
    return true;
}

bool SequenceFrames::SetFrameRate(int32_t framesPerSecond)
{
    if (framesPerSecond < 1)
        return false;
    m_frameRate = framesPerSecond;
    return true;
}

CBaseInputSource *SequenceFrames::Clone()
{
    auto *copy = new SequenceFrames;
    copy->Init();
    if (!copy->Open(m_folder, 0)) {
        copy->Close();
        copy->Release();
        return nullptr;
    }
    copy->setOwner(m_owner);
    copy->SetPlayProperty(m_ownPlayProperty);
    return copy;
}

void SequenceFrames::Play()
{
    if (m_state == PS_OPENED && m_opened) {
        m_running = true;
        m_readerStop = false;
        m_outputStop = false;
        m_readQueue.start(m_workerCount);
        m_outputThread = std::thread([this] {
            CThreadSignalStack::prepare();
            outputLoop();
        });
        m_readerThread = std::thread([this] {
            CThreadSignalStack::prepare();
            readerLoop();
        });
    }
    m_state = PS_PLAYING;
}

void SequenceFrames::Close()
{
    if (!m_opened)
        return;
    // The output side stops first so that neither side waits for the other
    m_outputStop = true;
    if (m_outputQueue)
        m_outputQueue->abort();
    m_readQueue.stop();
    if (m_outputQueue)
        m_outputQueue->stop();
    if (m_outputThread.joinable())
        m_outputThread.join();
    m_readerStop = true;
    if (m_readerThread.joinable())
        m_readerThread.join();
    m_outputQueue.reset();
    m_pictures.clear();
    m_opened = false;
}

int64_t SequenceFrames::GetDuration()
{
    return static_cast<int64_t>(m_pictures.size()) * 1000 / m_frameRate;
}

CQueue *SequenceFrames::GetVideoQueue()
{
    return m_opened ? m_outputQueue.get() : nullptr;
}

bool SequenceFrames::GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect)
{
    if (pixelFormat)
        *pixelFormat = -1;
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
    if (aspect)
        *aspect = 1.0f;
    return true;
}

bool SequenceFrames::GetFileInfo(FILE_INFO *info)
{
    if (!info || !m_opened)
        return false;
    info->audioCount = 0;
    info->videoCount = 1;
    info->video[0].streamIndex = 0;
    info->video[0].width = m_width;
    info->video[0].height = m_height;
    info->video[0].frameRate = 1.0f;
    info->duration = static_cast<int64_t>(m_pictures.size());
    return true;
}

void SequenceFrames::OnDeviceLost()
{
    addLine("SequenceFrames::OnDeviceLost");
    while (m_running && m_seekPending && m_readerThread.joinable())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_readQueue.clear();
}

void SequenceFrames::OnDeviceReset()
{
    addLine("SequenceFrames::OnDeviceReset");
    // Build again from the picture on show
    m_seekTarget = m_position.load();
    m_seekPending = true;
}

std::u16string SequenceFrames::GetStatusText()
{
    char line[64];
    std::snprintf(line, sizeof(line), "%-15s = %d/%d", "ReadQueue", m_readQueue.pendingCount(), m_workerCount);
    return CTextConv::toUtf16(line);
}

std::vector<std::string> SequenceFrames::picturePaths() const
{
    std::vector<std::string> paths;
    for (const auto &picture : m_pictures)
        paths.push_back(picture.first);
    return paths;
}

int32_t SequenceFrames::chosenKind(int32_t pictureType) const
{
    return pictureType >= 0 && pictureType < 3 ? m_chosenKind[pictureType] : -1;
}

void SequenceFrames::readerLoop()
{
    int code = 0;
    bool failed = false;
    while (!m_readerStop) {
        if (m_seekPending) {
            m_seekPending = false;
            m_nextIndex = static_cast<int32_t>(static_cast<int64_t>(m_frameRate) * m_seekTarget / 1000);
            m_readQueue.clear();
            m_readQueue.pushMarker(sequenceFramesMarker(true, true, 0));
        }
        const int32_t index = m_nextIndex;
        if (index < 0 || index >= static_cast<int32_t>(m_pictures.size())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        m_nextIndex = index + 1;
        const std::pair<std::string, int32_t> &picture = m_pictures[static_cast<size_t>(index)];
        std::shared_ptr<IImageDecoder> decoder = createDecoder(m_chosenKind[picture.second]);
        if (!decoder || !decoder->Open(picture.first.c_str())) {
            CEngineLog::logToHost("sequence frame: Open %s failed", picture.first.c_str());
            code = -22;
            failed = true;
            break;
        }
        if (!decoder->Buffer()) {
            CEngineLog::logToHost("sequence frame: Buffer %s failed", picture.first.c_str());
            code = -22;
            failed = true;
            break;
        }
        const int64_t timestamp = static_cast<int64_t>(index) * 1000 / m_frameRate;
        decoder->SetPts(timestamp);
        const std::string path = picture.first;
        m_readQueue.submit([decoder, path, timestamp]() -> CMediaSample * {
            AVFrame *frame = nullptr;
            const bool decoded = decoder->Decode(&frame);
            decoder->Close();
            if (!decoded || !frame) {
                av_frame_free(&frame);
                CEngineLog::logToHost("sequence frame: image %s decode failed", path.c_str());
                return nullptr;
            }
            CMediaSample *sample = new CMediaSample(frame, CMediaSample::KindVideo);
            av_frame_free(&frame);
            sample->setPts(timestamp);
            return sample;
        });
        if (index + 1 == static_cast<int32_t>(m_pictures.size())) {
            // One pass ends: the end of the pass, then a loop marker and the first picture again
            m_readQueue.pushMarker(sequenceFramesEndMarker(0));
            m_nextIndex = 0;
            m_readQueue.pushMarker(sequenceFramesMarker(true, false, 1));
        }
    }
    if (failed && !m_readerStop)
        m_readQueue.pushMarker(sequenceFramesEndMarker(code));
}

void SequenceFrames::outputLoop()
{
    int code = 0;
    while (!m_outputStop) {
        CMediaSample *sample = nullptr;
        code = m_readQueue.takeNext(&sample);
        if (code < 0)
            break;
        if (sample->frame()) {
            sample->setDuration(1000 / m_frameRate);
            m_position = sample->pts();
        } else if (sample->isEndOfStream() && sample->userValue() < 0) {
            // The reader failed: nothing follows
            m_endOfStream = true;
        } else if (sample->isFlush() && sample->flushClears()) {
            // Everything queued before a seek is void
            m_outputQueue->clear();
        }
        if (!m_outputQueue->push(sample))
            break;
    }
    if (!m_outputStop) {
        m_outputQueue->push(sequenceFramesEndMarker(code));
        m_endOfStream = true;
    }
}

bool SequenceFrames::probeFolder(const char *utf8Folder, FILE_INFO *info)
{
    if (!utf8Folder || !info)
        return false;
    auto *source = new SequenceFrames;
    source->Init();
    bool ok = source->Open(CTextConv::toUtf16(utf8Folder), 0) && source->GetFileInfo(info);
    source->Close();
    source->Release();
    return ok;
}
