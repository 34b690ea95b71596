#pragma once

#include "drivers/external/midi/zqfmframeworker.h"

// The quarter frames of a program file: a new cycle once its time is two frames on, or jumped.
class ZV_EXPORT ProgFileQFMFrameWorker : public ZQfmFrameWorker
{
    Q_OBJECT

public:
    using ZQfmFrameWorker::ZQfmFrameWorker;

protected:
    bool moved(const MTCPacket &now, const MTCPacket &last) const override
    {
        const qint64 step = now.totalFrames() - last.totalFrames();
        return step != 0 && step != 1;
    }
};
