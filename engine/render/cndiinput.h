#pragma once

struct AVFormatContext;
struct AVInputFormat;
struct AVPacket;

// The input format of "NDI:" URLs ("libndi_newtek"): receives an NDI source's pictures through
// the NDI runtime as raw video (one stream, time stamps in microseconds of arrival). The source
// is found by name ("ndi_name", else the URL text), waiting up to "wait_sources" for it to be
// announced, or reached directly at "ndi_ip_address" ("host:port").
class CNdiInput
{
public:
    static const AVInputFormat *inputFormat();
    // Registers the format for "NDI:" URLs unless another one is registered.
    static void registerFormat();

private:
    // 0 when the source's first picture came; on an error the receiver and initialisation are
    // ended before it returns.
    static int readHeader(AVFormatContext *context);
    static int openSource(AVFormatContext *context);
    static int readPacket(AVFormatContext *context, AVPacket *packet);
    static int readClose(AVFormatContext *context);
};
