// Hap frames pass to the renderer as their DXT textures when hardware decoding is allowed: plain,
// Snappy-compressed and chunked frames give the same blocks; malformed packets are refused.

#include "engine/playback/chaptexture.h"
#include "engine/playback/cmediasample.h"
#include "engine/playback/cqueue.h"
#include "engine/playback/cvideodecoder.h"
#include "engine/playback/ffplayer.h"
#include "playbackmedia.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {

struct HapPicture
{
    int format;
    int width;
    int height;
    int lineSize;
    std::vector<uint8_t> bytes;
};

// Every picture of the file as the stream source hands it out.
std::vector<HapPicture> hapPictures(const std::string &path, bool hardware)
{
    std::vector<HapPicture> pictures;
    FFPlayer player;
    player.SetHardwareDecoding(hardware ? 1 : 0);
    const std::u16string url(path.begin(), path.end());
    if (!player.Open(url.c_str()))
        return pictures;
    player.Play();
    CQueue *queue = player.GetVideoQueue();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        CMediaSample *sample = nullptr;
        if (!queue->tryPop(&sample)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const bool end = sample->isEndOfStream();
        if (AVFrame *frame = sample->frame()) {
            HapPicture picture{frame->format, frame->width, frame->height, frame->linesize[0], {}};
            if (frame->format >= CVideoDecoder::kTextureDxt1) {
                const int64_t size = CHapTexture::textureSize(frame->format, frame->width, frame->height);
                picture.bytes.assign(frame->data[0], frame->data[0] + size);
            }
            pictures.push_back(picture);
        }
        delete sample;
        if (end)
            break;
    }
    player.Close();
    return pictures;
}

} // namespace

TEST(PlaybackHap, TexturesPassThroughByTag)
{
    struct Case
    {
        const char *format;
        int expected;
        int blockBytes;
    };
    for (const Case &c : {Case{"hap", CVideoDecoder::kTextureDxt1, 8}, Case{"hap_alpha", CVideoDecoder::kTextureDxt5, 16},
                          Case{"hap_q", CVideoDecoder::kTextureYcocgDxt5, 16}}) {
        const std::vector<HapPicture> plain = hapPictures(playbackmedia::hap(c.format, "none", 1), true);
        const std::vector<HapPicture> snappy = hapPictures(playbackmedia::hap(c.format, "snappy", 1), true);
        const std::vector<HapPicture> chunked = hapPictures(playbackmedia::hap(c.format, "snappy", 4), true);
        ASSERT_EQ(plain.size(), 5u) << c.format;
        ASSERT_EQ(snappy.size(), 5u) << c.format;
        ASSERT_EQ(chunked.size(), 5u) << c.format;
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(plain[i].format, c.expected) << c.format;
            EXPECT_EQ(plain[i].width, 64);
            EXPECT_EQ(plain[i].height, 48);
            EXPECT_EQ(plain[i].lineSize, 16 * c.blockBytes);
            EXPECT_EQ(plain[i].bytes.size(), static_cast<size_t>(16 * 12 * c.blockBytes));
            EXPECT_EQ(snappy[i].bytes, plain[i].bytes) << c.format << " frame " << i;
            EXPECT_EQ(chunked[i].bytes, plain[i].bytes) << c.format << " frame " << i;
        }
    }
}

TEST(PlaybackHap, WithoutHardwareDecodingHapIsDecodedToPixels)
{
    const std::vector<HapPicture> pictures = hapPictures(playbackmedia::hap("hap_alpha", "snappy", 1), false);
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures[0].format, AV_PIX_FMT_RGBA);
}

TEST(PlaybackHap, MalformedPacketsAreRefused)
{
    std::vector<uint8_t> out;
    const int dxt1 = CVideoDecoder::kTextureDxt1;
    // Plain DXT1 section of 64x48: 16 x 12 blocks of 8 bytes
    std::vector<uint8_t> packet = {0x00, 0x06, 0x00, 0xAB};
    packet.resize(4 + 1536, 0x55);
    EXPECT_TRUE(CHapTexture::extract(packet.data(), static_cast<int>(packet.size()), dxt1, 64, 48, &out));
    EXPECT_EQ(out.size(), 1536u);
    // Size beyond the packet, wrong picture size, wrong texture kind, unknown compressor
    EXPECT_FALSE(CHapTexture::extract(packet.data(), 1000, dxt1, 64, 48, &out));
    EXPECT_FALSE(CHapTexture::extract(packet.data(), static_cast<int>(packet.size()), dxt1, 64, 64, &out));
    EXPECT_FALSE(CHapTexture::extract(packet.data(), static_cast<int>(packet.size()), CVideoDecoder::kTextureDxt5, 64, 48, &out));
    packet[3] = 0xDB;
    EXPECT_FALSE(CHapTexture::extract(packet.data(), static_cast<int>(packet.size()), dxt1, 64, 48, &out));
    EXPECT_FALSE(CHapTexture::extract(nullptr, 0, dxt1, 64, 48, &out));

    // Snappy: a literal, an overlapping copy; then copies reaching before the start or past the length
    std::vector<uint8_t> result;
    const uint8_t good[] = {0x08, 0x04, 'a', 'b', 0x09, 0x02};
    ASSERT_TRUE(CHapTexture::snappyDecompress(good, sizeof(good), 64, &result));
    EXPECT_EQ(std::string(result.begin(), result.end()), "abababab");
    const uint8_t before[] = {0x08, 0x04, 'a', 'b', 0x09, 0x05};
    EXPECT_FALSE(CHapTexture::snappyDecompress(before, sizeof(before), 64, &result));
    const uint8_t tooLong[] = {0x03, 0x04, 'a', 'b', 0x09, 0x02};
    EXPECT_FALSE(CHapTexture::snappyDecompress(tooLong, sizeof(tooLong), 64, &result));
    EXPECT_FALSE(CHapTexture::snappyDecompress(good, sizeof(good), 4, &result));
    const uint8_t truncated[] = {0x08, 0x1C, 'a'};
    EXPECT_FALSE(CHapTexture::snappyDecompress(truncated, sizeof(truncated), 64, &result));
}
