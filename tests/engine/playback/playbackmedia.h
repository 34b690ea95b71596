#pragma once

// Short low-resolution media made with the ffmpeg program on first use and kept in the build
// folder, shared by every test process (written under a temporary name, then renamed).

#include <string>

namespace playbackmedia {
// H.264 160x120 25 fps, 2 s, key frame every second, AAC stereo 48 kHz sine
std::string h264Aac();
// HEVC 160x120 25 fps, 1 s, no sound
std::string hevc();
// MP3 44.1 kHz mono, 1 s, with a PNG cover picture
std::string mp3Cover();
// MP3 44.1 kHz mono, 2 s
std::string mp3();
// Matroska: H.264 video and AAC tracks tagged eng and chi (or eng and fre), 2 s
std::string twoTracks(const char *second);
// MPEG-2 elementary stream: no duration in the container, 2 s
std::string noDuration();
// Matroska written to a pipe with only AAC sound: no duration, 1 s
std::string noDurationAudio();
// MP4 with H.264 and a timecode data stream, 1 s
std::string withDataStream();
// Folder of five numbered PNG pictures
std::string pictureFolder();
// MPEG-4 part 2 video, 1 s (a codec without hardware decoding)
std::string mpeg4();
// Hap 64x48, 5 frames, in QuickTime: format "hap", "hap_alpha" or "hap_q"; compressor
// "snappy" or "none"; chunks 1 (plain sections) or more (chunked)
std::string hap(const char *format, const char *compressor, int chunks);
// 1080p H.264 or HEVC, frames frames long (benchmarks)
std::string fullHd(const char *codec, int frames);

// 25 fps pictures and a 1 kHz tone of amplitude 0.5 from the first sample, 2 s, in the container
// ("mp4", "mkv"; "m4a": the tone alone) with the sound codec ("aac", "libmp3lame")
std::string toneClip(const char *container, const char *soundCodec);

// The ffmpeg program
std::string ffmpegProgram();
// Runs ffmpeg with the arguments; true on exit status 0.
bool runFfmpeg(const std::initializer_list<std::string> &arguments);
} // namespace playbackmedia
