#pragma once

#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The key of a MIDI binding: type 1 control change, 0 note; channel 1-16, 0 omni, -1 none; the
// note or controller number.
struct Channel_Midi
{
    qint32 type = 0;
    qint32 chn = -1;
    quint8 key = 0;

    // A stored key matches an incoming one when both are bound, the channels are equal or either
    // is omni, and type and number agree.
    bool matches(const Channel_Midi &other) const
    {
        return chn != -1 && other.chn != -1 && (chn == other.chn || chn == 0 || other.chn == 0) && type == other.type
            && key == other.key;
    }
    bool operator==(const Channel_Midi &other) const
    {
        return type == other.type && chn == other.chn && key == other.key;
    }
    bool operator!=(const Channel_Midi &other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(Channel_Midi)

// Light status -> (colour index, colour table type).
using MidiStatusColors = QMap<qint32, QPair<qint32, qint32>>;

// A colour as one value: the table type in the high 32 bits, the index in the low 32 bits.
inline qint64 midiColorValue(const QPair<qint32, qint32> &colour)
{
    return (qint64(colour.second) << 32) | quint32(colour.first);
}

// The MIDI binding of one action. action 0 value, 1 trigger, 2 switch, -1 not set; mode 0 current,
// 1 real only, 2 pre-edit only; lock: a switch follows the key; valType for a control change: 0
// relative, 1 absolute; lValue and rValue: limits as percentages of range.
struct st_MidiInvokeConfStru
{
    Channel_Midi chno;
    qint32 action = -1;
    qint32 mode = 0;
    bool modeSelect = false;
    qint32 range = 100;
    MidiStatusColors statusClr{{0, {3, 0}}};
    bool lock = false;
    bool inverted = false;
    qint32 valType = 0;
    qint32 lValue = 0;
    qint32 rValue = 100;

    bool operator==(const st_MidiInvokeConfStru &other) const
    {
        return chno == other.chno && action == other.action && mode == other.mode && modeSelect == other.modeSelect
            && range == other.range && statusClr == other.statusClr && lock == other.lock
            && inverted == other.inverted && valType == other.valType && lValue == other.lValue
            && rValue == other.rValue;
    }
    bool operator!=(const st_MidiInvokeConfStru &other) const { return !(*this == other); }
};

// One colour table of the light pages: its type, name and 128 colour strings.
struct MidiColorTable
{
    qint32 type = 0;
    QString name;
    QStringList colors;
};
