#pragma once

#include "ffmediaencoder.h"

#include <string>

struct AVFilterContext;
struct AVFilterGraph;

// Audio encoder that accepts any sample format, rate and layout: a filter graph converts the
// frames to the codec's format, rate and layout in frames of the codec's size. 200 frames queue.
class FFMediaAudioEncoder : public FFMediaEncoder
{
public:
    explicit FFMediaAudioEncoder(int avCodecId);
    ~FFMediaAudioEncoder() override;

    int open() override;
    // Times the conversion graph was built (diagnostics and tests).
    int graphBuilds() const { return m_graphBuilds; }

protected:
    int ThreadProc() override;
    int encode(AVFrame *frame) override;

private:
    int buildGraph(const AVFrame *frame);
    void freeGraph();

    AVFilterGraph *m_graph = nullptr;
    AVFilterContext *m_source = nullptr;
    AVFilterContext *m_sink = nullptr;
    AVFrame *m_output = nullptr;
    int m_inputRate = -1;
    int m_inputFormat = -1;
    int m_inputChannels = -1;
    int m_graphBuilds = 0;
    std::string m_sourceArgs;
    std::string m_formatArgs;
};
