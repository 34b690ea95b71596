#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include "base/core/zglobal.h"

// One MIDI timecode: the rate code (0 = 24, 1 = 25, 2 = 29.97 (30 drop-frame), 3 = 30 fps, -1 none)
// and the time.
struct ZV_EXPORT MTCPacket
{
    qint32 fpsType = -1;
    quint8 hour = 0;
    quint8 min = 0;
    quint8 sec = 0;
    quint8 frame = 0;

    // A known rate, hour < 24, min and sec < 60, frame below maxFrame (30, or 120 counted in
    // quarter frames).
    bool isValid(int maxFrame = 30) const
    {
        return fpsType >= 0 && fpsType <= 3 && hour < 24 && min < 60 && sec < 60 && frame < maxFrame;
    }
    // One frame on: the last frame of a second is 23 at 24 fps, 24 at 25 fps, else 29 (no frames
    // dropped); the hour is not wrapped at 24.
    void nextFrame();
    // One frame back: before frame 0 comes the previous second's last frame.
    void previousFrame();

    // The time of ms milliseconds at the rate: the frame rounded to the nearest and held below
    // the rate's frames per second.
    static MTCPacket fromMilliseconds(int fpsType, qint64 ms);
    // The frames since 00:00:00:00 at the packet's rate (29.97 fps: the seconds' frames
    // truncated); frame - 1 for an unknown rate.
    qint64 totalFrames() const;
    // "hh:mm:ss:zzz" with the frame as milliseconds; "--:--:--:---" for an invalid time.
    QString toString() const;

    bool operator==(const MTCPacket &other) const
    {
        return fpsType == other.fpsType && hour == other.hour && min == other.min && sec == other.sec
            && frame == other.frame;
    }
};
Q_DECLARE_METATYPE(MTCPacket)

// Frames per second of a rate code (0-3); 0 for another.
ZV_EXPORT double mtcFrameRate(int fpsType);
// "hh:mm:ss:zzz" of a time in milliseconds.
ZV_EXPORT QString msecsToTimeString(qint64 ms);

// The kind of a timecode event: 0 quarter-frame position, 1 frame time from quarter frames, 2 full
// frame, 3 start, 4 continue, 5 stop, 6 system reset.
enum MTCMessageType : qint32
{
    MTC_QuarterFrame = 0,
    MTC_Frame = 1,
    MTC_FullFrame = 2,
    MTC_Start = 3,
    MTC_Continue = 4,
    MTC_Stop = 5,
    MTC_Reset = 6,
};
Q_DECLARE_METATYPE(MTCMessageType)

// The MTC messages the sender writes.
// F0 7F 7F 01 01, rate and hour, min, sec, frame, F7.
ZV_EXPORT QByteArray mtcFullFrameMessage(const MTCPacket &packet);
// F1 and the data byte of the piece (0-7); F1 alone for another piece.
ZV_EXPORT QByteArray mtcQuarterFrameMessage(const MTCPacket &packet, int piece);
ZV_EXPORT QByteArray mtcStartMessage();
ZV_EXPORT QByteArray mtcContinueMessage();
ZV_EXPORT QByteArray mtcStopMessage();
// FF, the loop test of the output ports.
ZV_EXPORT QByteArray mtcResetMessage();
