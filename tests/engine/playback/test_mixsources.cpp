// The mixing kernel against a plain per-sample model of it: channel maps, volumes, the limiter's
// gains across blocks, inputs shorter than the block and blocks that end inside a vector. The
// cases use weights and volumes whose products are exact in floats, so the sums match exactly.

#include "engine/playback/caudiomixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Weights = std::vector<float>; // [output channel * 32 + input channel]

struct MixInput
{
    int channels = 2;
    int frames = 0;
    float volume = 1.0f;
    std::vector<int16_t> samples;
    float weights[CAudioMixer::kMaxChannels][CAudioMixer::kMaxChannels] = {};
};

// A tone per channel; loud enough that a few inputs summed go beyond full scale.
MixInput makeInput(int channels, int frames, int seed, int amplitude)
{
    MixInput input;
    input.channels = channels;
    input.frames = frames;
    input.samples.resize(static_cast<size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c)
            input.samples[static_cast<size_t>(f) * channels + c] = static_cast<int16_t>(
                amplitude * std::sin(0.01 * (f + 1) * (seed + 1) * (c + 2) + seed));
    }
    return input;
}

// The mixer's arithmetic, one sample at a time.
void modelMix(const std::vector<MixInput> &inputs, int16_t *out, int frames, int outChannels, float streamVolume,
              double *gains, int32_t *last)
{
    for (int i = 0; i < outChannels; ++i) {
        double gain = gains[i];
        int written = 0;
        for (int j = 0; j < frames; ++j) {
            double d = 0;
            for (const MixInput &input : inputs) {
                if (j >= input.frames)
                    continue;
                for (int l = 0; l < input.channels; ++l) {
                    const float w = input.weights[i][l];
                    if (w > 2.220446e-16f)
                        d += input.samples[static_cast<size_t>(j) * input.channels + l] * double(w) * input.volume;
                }
            }
            int e = static_cast<int>(static_cast<float>(static_cast<int>(static_cast<int>(d) * gain)) * streamVolume);
            if (e > 32767) {
                gain = 32767.0 / e;
                e = 32767;
            } else if (e < -32768) {
                gain = -32768.0 / e;
                e = -32768;
            }
            if (gain < static_cast<double>(0.99f))
                gain += (1.0 - gain) * 0.03125;
            written = std::min(32767, std::max(-32768, static_cast<int>(static_cast<float>(e) * streamVolume)));
            out[static_cast<size_t>(j) * outChannels + i] = static_cast<int16_t>(written);
        }
        gains[i] = gain;
        last[i] = written;
    }
}

struct MixCase
{
    const char *name;
    int inputs;
    int inChannels;
    int outChannels;
    int frames;
    // Frames of every odd input (shorter inputs end inside the block)
    int shortFrames;
    int amplitude;
    float streamVolume;
    // Sets the weights and volume of input k
    void (*connect)(MixInput &input, int k);
};

void identity(MixInput &input, int)
{
    for (int c = 0; c < input.channels; ++c)
        input.weights[c][c] = 1.0f;
}

void halvesAndQuarters(MixInput &input, int k)
{
    for (int c = 0; c < input.channels; ++c)
        input.weights[c][c] = (k % 2) ? 0.75f : 1.5f;
    input.volume = (k % 3) ? 1.0f : 0.5f;
}

// Left and right swapped, the left also on output 2; a negative and a tiny weight connect nothing
void crossed(MixInput &input, int k)
{
    input.weights[0][1] = 1.0f;
    input.weights[1][0] = 0.5f;
    input.weights[2][0] = 0.25f;
    input.weights[3][1] = -1.0f;
    input.weights[4][0] = 1e-17f;
    input.volume = k == 0 ? 0.5f : 1.0f;
}

// Eight channels down to two
void downmix(MixInput &input, int)
{
    for (int c = 0; c < input.channels; ++c)
        input.weights[c % 2][c] = 0.5f;
}

// Only some channels of a diagonal map connected
void sparseDiagonal(MixInput &input, int k)
{
    for (int c = 0; c < input.channels; ++c) {
        if ((c + k) % 3 != 0)
            input.weights[c][c] = 1.0f;
    }
}

} // namespace

TEST(SoundMixerKernel, MatchesThePerSampleModelAcrossMapsVolumesAndTheLimiter)
{
    const MixCase cases[] = {
        {"63 x 8 identity, clipping", 63, 8, 8, 2048, 2048, 900, 1.0f, identity},
        {"63 x 8 identity, odd inputs shorter", 63, 8, 8, 1000, 333, 900, 1.0f, identity},
        {"6 channels, weights 1.5 and 0.75, volumes", 9, 6, 6, 1027, 517, 9000, 1.0f, halvesAndQuarters},
        {"3 channels (period of 12 samples), stream volume", 5, 3, 3, 601, 7, 12000, 0.5f, identity},
        {"stereo crossed into 8 channels", 4, 2, 8, 700, 699, 16000, 1.0f, crossed},
        {"8 channels down to 2", 6, 8, 2, 515, 100, 12000, 1.0f, downmix},
        {"8 channels, some unconnected", 12, 8, 8, 999, 998, 6000, 1.0f, sparseDiagonal},
        {"mono into mono", 20, 1, 1, 4099, 4000, 5000, 1.0f, identity},
    };
    for (const MixCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MixInput> inputs;
        for (int k = 0; k < c.inputs; ++k) {
            inputs.push_back(makeInput(c.inChannels, (k % 2) ? c.shortFrames : c.frames, k, c.amplitude));
            c.connect(inputs.back(), k);
        }
        std::vector<CAudioMixer::MixSource> sources(inputs.size());
        for (size_t k = 0; k < inputs.size(); ++k) {
            sources[k].samples = inputs[k].samples.data();
            sources[k].channels = inputs[k].channels;
            sources[k].frames = inputs[k].frames;
            sources[k].volume = inputs[k].volume;
            sources[k].weights = inputs[k].weights;
        }
        // The block in two calls, as the device asks for it: gains and last samples carry over
        const int first = c.frames / 3;
        std::vector<int16_t> mixed(static_cast<size_t>(c.frames) * c.outChannels, 0);
        std::vector<int16_t> expected(mixed.size(), 0);
        double gains[32], modelGains[32];
        int32_t last[32], modelLast[32];
        std::fill(gains, gains + 32, 1.0);
        std::fill(modelGains, modelGains + 32, 1.0);
        std::fill(last, last + 32, 7);
        std::fill(modelLast, modelLast + 32, 7);
        CAudioMixer::mixSources(sources.data(), static_cast<int>(sources.size()), mixed.data(), first, c.outChannels,
                                c.streamVolume, gains, last);
        modelMix(inputs, expected.data(), first, c.outChannels, c.streamVolume, modelGains, modelLast);
        // The rest of each input, as the next block hands it over
        for (size_t k = 0; k < inputs.size(); ++k) {
            const size_t taken = std::min<size_t>(inputs[k].samples.size(), size_t(first) * inputs[k].channels);
            inputs[k].samples.erase(inputs[k].samples.begin(), inputs[k].samples.begin() + taken);
            inputs[k].frames = std::max(0, inputs[k].frames - first);
            sources[k].samples = inputs[k].samples.data();
            sources[k].frames = inputs[k].frames;
        }
        CAudioMixer::mixSources(sources.data(), static_cast<int>(sources.size()),
                                mixed.data() + static_cast<size_t>(first) * c.outChannels, c.frames - first,
                                c.outChannels, c.streamVolume, gains, last);
        modelMix(inputs, expected.data() + static_cast<size_t>(first) * c.outChannels, c.frames - first,
                 c.outChannels, c.streamVolume, modelGains, modelLast);
        for (size_t s = 0; s < mixed.size(); ++s)
            ASSERT_EQ(mixed[s], expected[s]) << "frame " << s / c.outChannels << " channel " << s % c.outChannels;
        for (int i = 0; i < c.outChannels; ++i) {
            EXPECT_DOUBLE_EQ(gains[i], modelGains[i]) << "channel " << i;
            EXPECT_EQ(last[i], modelLast[i]) << "channel " << i;
        }
    }
}

TEST(SoundMixerKernel, ClippingSumsHoldFullScaleAndTheGainRecoversAfterwards)
{
    // 63 inputs of a constant 1000 on every channel: 63,000 before the limiter
    const int frames = 400;
    std::vector<MixInput> inputs(63);
    std::vector<CAudioMixer::MixSource> sources(63);
    for (int k = 0; k < 63; ++k) {
        inputs[k].channels = 8;
        inputs[k].frames = k < 62 ? 200 : frames;
        inputs[k].samples.assign(static_cast<size_t>(frames) * 8, k % 2 ? 1000 : -1000);
        identity(inputs[k], k);
        sources[k] = {inputs[k].samples.data(), 8, inputs[k].frames, 1.0f, inputs[k].weights};
    }
    std::vector<int16_t> out(static_cast<size_t>(frames) * 8);
    double gains[32];
    int32_t last[32];
    std::fill(gains, gains + 32, 1.0);
    std::fill(last, last + 32, 0);
    CAudioMixer::mixSources(sources.data(), 63, out.data(), frames, 8, 1.0f, gains, last);
    // 31 of +1000 and 32 of -1000: -1000, no clipping; then the last input alone
    for (int f = 0; f < 200; ++f)
        ASSERT_EQ(out[static_cast<size_t>(f) * 8 + 3], -1000) << f;
    EXPECT_EQ(out[200 * 8], -1000);
    EXPECT_EQ(last[5], -1000);
    EXPECT_DOUBLE_EQ(gains[0], 1.0);

    // All positive: the sum clips to full scale and stays within it
    for (int k = 0; k < 63; ++k) {
        std::fill(inputs[k].samples.begin(), inputs[k].samples.end(), int16_t(1000));
        sources[k].frames = k < 62 ? 200 : frames;
    }
    CAudioMixer::mixSources(sources.data(), 63, out.data(), frames, 8, 1.0f, gains, last);
    EXPECT_EQ(out[0], 32767);
    for (int f = 0; f < 200; ++f)
        ASSERT_LE(out[static_cast<size_t>(f) * 8 + 7], 32767);
    // The single input afterwards comes back up towards 1000 as the gain recovers
    EXPECT_LT(out[200 * 8], 1000);
    EXPECT_GE(out[static_cast<size_t>(frames - 1) * 8], 985);
    EXPECT_GT(gains[0], 0.98);
}
