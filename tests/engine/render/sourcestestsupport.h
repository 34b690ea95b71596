#pragma once

#include "engine/core/ivideoplayercallback.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CMediaSample;
class CQueue;

// Helpers shared by the picture-sequence, screen, mapped-image and Spout source tests.
namespace sourcestest {

// Collects the engine's log lines while installed as the host callback.
class LogCollector : public IVideoPlayerCallback
{
public:
    LogCollector();
    virtual ~LogCollector();
    void OnRenderNotify(IZorvaneRenderItem *, int32_t, int64_t, RenderNotifyRecord *) override {}
    void OnPlayStatus(EnginePlayStatus *) override {}
    void OnRequestImage(IZorvaneFile *, void *, CMediaSample *) override {}
    void OnLogMessage(int32_t level, const char16_t *line) override;
    bool logged(const std::string &text);

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// The next sample of the queue within the time, null when none came.
CMediaSample *waitSample(CQueue *queue, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
// A picture of one colour.
QImage solidImage(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32);
// Whether the path was written.
bool writeFile(const QString &path, const QByteArray &bytes);
// Absolute path of a program built next to the tests.
std::string helperProgram(const char *name);

} // namespace sourcestest
