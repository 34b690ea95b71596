#pragma once

#include "engine/playback/cbaseinputsource.h"
#include "readqueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CQueue;

// Plays a folder of pictures (*.png, *.jpg, *.tif) as a video at a frame rate the host sets, one
// picture per frame, endlessly repeated. A reader thread feeds a pool of decoders in play order
// and an output thread queues the results in the same order.
class SequenceFrames : public CBaseInputSource
{
public:
    SequenceFrames();
    ~SequenceFrames() override;

    bool Init() override;
    void Uninit() override {}
    CBaseInputSource *Clone() override;
    void Close() override;
    // Starts the threads the first time; state 9.
    void Play() override;
    void Pause() override {}
    // Number of pictures x 1000 / frame rate.
    int64_t GetDuration() override;
    int32_t GetSourceKind() override { return 2; }
    CQueue *GetVideoQueue() override;
    CQueue *GetAudioQueue() override { return nullptr; }
    bool GetVideoFormat(int32_t *pixelFormat, int32_t *width, int32_t *height, float *aspect) override;
    bool GetAudioFormat(int32_t *, int64_t *, int32_t *, int32_t *) override { return false; }
    // One video stream of the first picture's size at rate 1.0; the duration member carries the
    // number of pictures. False when not opened.
    bool GetFileInfo(FILE_INFO *info) override;
    void SetPlayProperty(const PLAY_PROPERTY &property) override { m_ownPlayProperty = property; }
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    std::u16string GetStatusText() override;

    // Collects and sorts the folder's pictures and chooses a decoder per picture type; state 2,
    // or 3 when the folder holds no usable picture.
    bool Open(const std::u16string &folder, int32_t threadId);
    // Frames per second; rates below 1 are refused (false, the rate stays).
    bool SetFrameRate(int32_t framesPerSecond);

    int32_t frameRate() const { return m_frameRate; }
    int32_t pictureCount() const { return static_cast<int32_t>(m_pictures.size()); }
    // Paths of the pictures in play order.
    std::vector<std::string> picturePaths() const;
    // Decoder kind chosen for a picture type (0 png, 1 jpg, 2 tif); -1 when none.
    int32_t chosenKind(int32_t pictureType) const;

    // Fills a picture folder's record (the probe of CFileInfo).
    static bool probeFolder(const char *utf8Folder, FILE_INFO *info);

private:
    void readerLoop();
    void outputLoop();
    bool probe();

    std::u16string m_folder;
    std::atomic<int32_t> m_width{0};
    std::atomic<int32_t> m_height{0};
    PLAY_PROPERTY m_ownPlayProperty{};
    std::atomic<int32_t> m_frameRate{30};
    std::atomic<int32_t> m_nextIndex{0};
    std::vector<std::pair<std::string, int32_t>> m_pictures;
    std::array<int32_t, 3> m_chosenKind{{-1, -1, -1}};
    std::shared_ptr<CQueue> m_outputQueue;
    std::thread m_outputThread;
    std::thread m_readerThread;
    ReadQueue m_readQueue;
    std::atomic<bool> m_readerStop{false};
    std::atomic<bool> m_outputStop{false};
    int32_t m_workerCount = 1;
};
