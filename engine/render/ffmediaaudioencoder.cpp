#include "ffmediaaudioencoder.h"

#include "engine/core/cenginelog.h"

#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

FFMediaAudioEncoder::FFMediaAudioEncoder(int avCodecId) : FFMediaEncoder(avCodecId)
{
    m_queueCapacity = 200;
    if (!m_context)
        return;
    m_context->codec_type = AVMEDIA_TYPE_AUDIO;
    AVSampleFormat format = AV_SAMPLE_FMT_FLTP;
    // Keep planar float when the codec takes it, else its first format
    if (m_codec->sample_fmts) {
        bool found = false;
        for (const AVSampleFormat *f = m_codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            found = found || *f == AV_SAMPLE_FMT_FLTP;
        if (!found)
            format = m_codec->sample_fmts[0];
    }
    m_context->sample_fmt = format;
}

FFMediaAudioEncoder::~FFMediaAudioEncoder()
{
    stop();
    freeGraph();
    av_frame_free(&m_output);
}

int FFMediaAudioEncoder::open()
{
    return FFMediaEncoder::open();
}

int FFMediaAudioEncoder::ThreadProc()
{
    return FFMediaEncoder::ThreadProc();
}

void FFMediaAudioEncoder::freeGraph()
{
    avfilter_graph_free(&m_graph);
    m_source = nullptr;
    m_sink = nullptr;
    m_inputRate = -1;
    m_inputFormat = -1;
    m_inputChannels = -1;
}

int FFMediaAudioEncoder::buildGraph(const AVFrame *frame)
{
    freeGraph();
    m_graph = avfilter_graph_alloc();
    if (!m_graph)
        return AVERROR(ENOMEM);
    AVChannelLayout inLayout{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : 2);
    else
        av_channel_layout_copy(&inLayout, &frame->ch_layout);
    char layoutText[128] = {};
    av_channel_layout_describe(&inLayout, layoutText, sizeof(layoutText));
    const char *formatName = av_get_sample_fmt_name(static_cast<AVSampleFormat>(frame->format));
    char args[512];
    std::snprintf(args, sizeof(args), "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channels=%d:channel_layout=%s", 1,
                  m_context->sample_rate, frame->sample_rate, formatName ? formatName : "none",
                  inLayout.nb_channels, layoutText);
    m_sourceArgs = args;
    const int channels = inLayout.nb_channels;
    av_channel_layout_uninit(&inLayout);

    int ret = avfilter_graph_create_filter(&m_source, avfilter_get_by_name("abuffer"), "ain", args, nullptr, m_graph);
    if (ret >= 0)
        ret = avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("abuffersink"), "aout", nullptr, nullptr,
                                           m_graph);
    if (ret >= 0)
        ret = av_opt_set_int(m_sink, "all_channel_counts", 1, AV_OPT_SEARCH_CHILDREN);

    std::string formatArgs;
    char part[160];
    if (m_context->sample_fmt != AV_SAMPLE_FMT_NONE) {
        std::snprintf(part, sizeof(part), "sample_fmts=%s:", av_get_sample_fmt_name(m_context->sample_fmt));
        formatArgs += part;
    }
    if (m_context->sample_rate > 0) {
        std::snprintf(part, sizeof(part), "sample_rates=%d:", m_context->sample_rate);
        formatArgs += part;
    }
    if (m_context->ch_layout.nb_channels > 0) {
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, m_context->ch_layout.nb_channels);
        char outText[128] = {};
        av_channel_layout_describe(&outLayout, outText, sizeof(outText));
        std::snprintf(part, sizeof(part), "channel_layouts=%s:", outText);
        formatArgs += part;
        av_channel_layout_uninit(&outLayout);
    }
    if (!formatArgs.empty())
        formatArgs.pop_back();
    m_formatArgs = formatArgs;
    AVFilterContext *format = nullptr;
    char formatName2[64];
    std::snprintf(formatName2, sizeof(formatName2), "format_out_%p", static_cast<void *>(this));
    if (ret >= 0)
        ret = avfilter_graph_create_filter(&format, avfilter_get_by_name("aformat"), formatName2, formatArgs.c_str(),
                                           nullptr, m_graph);
    if (ret >= 0)
        ret = avfilter_link(m_source, 0, format, 0);
    if (ret >= 0)
        ret = avfilter_link(format, 0, m_sink, 0);
    if (ret >= 0)
        ret = avfilter_graph_config(m_graph, nullptr);
    if (ret < 0) {
        CEngineLog::logDebug("audio conversion graph failed (%s | %s), ret=%d\n", m_sourceArgs.c_str(),
                             m_formatArgs.c_str(), ret);
        freeGraph();
        return ret;
    }
    // Codecs of fixed frame size (MP3: 1152) need exactly that many samples per frame
    const int frameSize = m_context->frame_size > 0 ? m_context->frame_size : 1024;
    av_buffersink_set_frame_size(m_sink, static_cast<unsigned>(frameSize));
    m_inputRate = frame->sample_rate;
    m_inputFormat = frame->format;
    m_inputChannels = channels;
    ++m_graphBuilds;
    return 0;
}

int FFMediaAudioEncoder::encode(AVFrame *frame)
{
    if (!frame || !m_opened)
        return -1;
    const int channels = frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : 2;
    if (!m_graph || frame->sample_rate != m_inputRate || frame->format != m_inputFormat || channels != m_inputChannels) {
        const int ret = buildGraph(frame);
        if (ret < 0)
            return ret;
    }
    if (!m_output && !(m_output = av_frame_alloc()))
        return AVERROR(ENOMEM);
    int ret = av_buffersrc_add_frame_flags(m_source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (ret < 0)
        return ret;
    int packets = 0;
    const AVRational sinkBase = av_buffersink_get_time_base(m_sink);
    for (;;) {
        ret = av_buffersink_get_frame_flags(m_sink, m_output, 0);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) {
            ret = 0;
            break;
        }
        if (ret < 0)
            break;
        if (m_output->pts != AV_NOPTS_VALUE)
            m_output->pts = av_rescale_q(m_output->pts, sinkBase, m_context->time_base);
        const int encoded = encodeToCodec(m_output);
        av_frame_unref(m_output);
        if (encoded < 0) {
            ret = encoded;
            break;
        }
        packets += encoded;
    }
    return ret < 0 ? ret : packets;
}
