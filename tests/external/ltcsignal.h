#pragma once

// Linear timecode for the tests: frames encoded by libltc's encoder (package libltc-dev) into
// unsigned 8-bit samples, and a program of the test's own on its JACK server that plays them on
// two output ports, "zvltcgen:left" and "zvltcgen:right", in real time.

#include <QString>
#include <atomic>
#include <mutex>
#include <vector>
#include <jack/jack.h>

namespace zvtest {

struct LtcTime
{
    int hour = 0;
    int min = 0;
    int sec = 0;
    int frame = 0;
};

// The samples of `count` frames from `start` on, at the rate in frames per second.
std::vector<unsigned char> ltcSamples(double sampleRate, double fps, const LtcTime &start, int count);

// What libltc's own decoder reads in the samples: one time per decoded frame.
std::vector<LtcTime> libltcDecode(const std::vector<unsigned char> &samples, double sampleRate, double fps);

// The player: silence until told to play, then the timecode from a start time on, looped
// frame by frame, on the left, the right or both ports.
class LtcPlayer
{
public:
    enum Channels { Silent = 0, Left = 1, Right = 2, Both = 3 };

    LtcPlayer() = default;
    ~LtcPlayer();
    LtcPlayer(const LtcPlayer &) = delete;
    LtcPlayer &operator=(const LtcPlayer &) = delete;

    // Joins the JACK server of JACK_DEFAULT_SERVER; false with the reason in *error.
    bool start(QString *error);
    // Plays `seconds` of timecode from `from` at the rate (then silence), on the channels.
    void play(const LtcTime &from, double fps, int seconds, Channels channels);
    void silence();
    // Whether the samples handed out so far reached the end of what was asked.
    bool finished() const { return m_position.load() >= m_length.load(); }

private:
    static int process(jack_nframes_t frames, void *self);

    jack_client_t *m_client = nullptr;
    jack_port_t *m_left = nullptr;
    jack_port_t *m_right = nullptr;
    std::mutex m_mutex;
    std::vector<unsigned char> m_samples;
    std::atomic<size_t> m_position{0};
    std::atomic<size_t> m_length{0};
    std::atomic<int> m_channels{Silent};
};

} // namespace zvtest
