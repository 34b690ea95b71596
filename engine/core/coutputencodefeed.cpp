#include "coutputencodefeed.h"

#include "coutput.h"
#include "izorvanemedia.h"

#include <algorithm>

bool COutputEncodeFeed::IsOutputRunning()
{
    return m_output->isRunning();
}

int64_t COutputEncodeFeed::RenderTexture(int32_t *width, int32_t *height)
{
    m_output->compositionSize(width, height);
    return m_output->compositionTexture();
}

void COutputEncodeFeed::SetRenderTexture(int64_t texture, int32_t width, int32_t height)
{
    m_output->setCompositionTexture(texture);
    m_output->setCompositionSize(width, height);
}

const EncodeOutputSettings &COutputEncodeFeed::EncodeSettings()
{
    const OutputConfig config = m_output->workingConfig();
    EncodeOutputSettings settings;
    settings.width = config.width;
    settings.height = config.height;
    settings.fps = config.frameRate;
    settings.referFile = config.referFile;
    settings.durationMs = std::max(config.encodeDuration, 0);
    settings.inputCount = std::min<int32_t>(config.inputCount, EncodeOutputSettings::kMaxInputs);
    for (int32_t i = 0; i < settings.inputCount; ++i) {
        settings.inputs[i] = config.videoInputs[i];
        settings.inputRects[i] = config.placements[i];
    }
    m_settings = settings;
    return m_settings;
}

int64_t COutputEncodeFeed::LastFrameTime()
{
    return m_output->lastCaptureTime();
}

void COutputEncodeFeed::SetLastFrameTime(int64_t time)
{
    m_output->setLastCaptureTime(time);
}

int64_t COutputEncodeFeed::TakeFreeTexture()
{
    return m_output->takeFreeTexture();
}

size_t COutputEncodeFeed::QueuedFrameCount()
{
    return m_output->pendingFrameCount();
}

void COutputEncodeFeed::QueueFrame(int64_t texture, int64_t pts)
{
    m_output->queueCapturedFrame(texture, pts);
}

bool COutputEncodeFeed::ApplyPendingSettings()
{
    return m_output->ApplyPending();
}

HRESULT COutputEncodeFeed::StartOutput()
{
    return m_output->Start();
}

HRESULT COutputEncodeFeed::StopOutput()
{
    return m_output->Stop();
}
