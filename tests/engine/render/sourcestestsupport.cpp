#include "sourcestestsupport.h"

#include "engine/core/cenginelog.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/core/ctextconv.h"
#include "zvtestenv.h"

#include <QFile>

#include <thread>

namespace sourcestest {

LogCollector::LogCollector()
{
    CEngineLog::setHostCallback(this);
}

LogCollector::~LogCollector()
{
    CEngineLog::setHostCallback(nullptr);
}

void LogCollector::OnLogMessage(int32_t, const char16_t *line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.push_back(CTextConv::toUtf8(line));
}

bool LogCollector::logged(const std::string &text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::string &line : m_lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

CMediaSample *waitSample(CQueue *queue, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    CMediaSample *sample = nullptr;
    while (std::chrono::steady_clock::now() < deadline) {
        if (queue->tryPop(&sample) && sample)
            return sample;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

QImage solidImage(int w, int h, QRgb colour, QImage::Format format)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::string helperProgram(const char *name)
{
    return zvtest::binaryPath(QString::fromLatin1(name)).toStdString();
}

} // namespace sourcestest
