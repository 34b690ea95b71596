#pragma once

// Linear timecode for the tests: frames encoded by libltc's encoder (package libltc-dev) into
// unsigned 8-bit samples, and a sound source that hands them to the timecode input read by read.

#include <QIODevice>
#include <QString>
#include <mutex>
#include <vector>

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

// The sound of the timecode input, read through the input's own buffer: each read of the input
// takes the next 30 ms of two channels (silence until told to play, then the timecode from a
// start time on, on the left, the right or both channels), so no sample is lost however late
// the reads come.
class LtcSource : public QIODevice
{
public:
    enum Channels { Silent = 0, Left = 1, Right = 2, Both = 3 };
    // Sample frames a read takes: 30 ms at 44100 Hz
    static constexpr int ChunkFrames = 1323;

    LtcSource();

    // Plays `seconds` of timecode from `from` at the rate (then silence), on the channels.
    void play(const LtcTime &from, double fps, int seconds, Channels channels);
    void silence();
    // Whether the reads took the whole of what was asked.
    bool finished() const;
    // The reads of the input so far.
    int reads() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    mutable std::mutex m_mutex;
    std::vector<unsigned char> m_samples;
    size_t m_position = 0;
    Channels m_channels = Silent;
    QByteArray m_chunk;
    int m_chunkAt = 0;
    // The chunk of this read is taken whole: the read's next call ends it
    bool m_taken = false;
    int m_reads = 0;
};

} // namespace zvtest
