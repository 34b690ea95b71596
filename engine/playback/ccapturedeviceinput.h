#pragma once

#include <string>

struct AVFormatContext;
struct AVInputFormat;
struct AVPacket;

// The input format of "DEVICE:" URLs: "video=NAME[:audio=NAME]" (or a bare video device) opened
// as a V4L2 video device and an ALSA sound device, both read without blocking and delivered as
// the streams of one input. Options "video_size", "pixel_format" and "framerate" go to the video
// device.
class CCaptureDeviceInput
{
public:
    static const AVInputFormat *inputFormat();
    // Tests: inputs of these FFmpeg formats stand in for the devices and the names are handed to
    // them unresolved. Null restores the devices.
    static void setStandInFormats(const char *videoFormat, const char *audioFormat);

    // The video and audio names of a device string.
    static void splitDeviceString(const std::string &deviceString, std::string *video, std::string *audio);

private:
    static int readHeader(AVFormatContext *context);
    static int readPacket(AVFormatContext *context, AVPacket *packet);
    static int readClose(AVFormatContext *context);
};
