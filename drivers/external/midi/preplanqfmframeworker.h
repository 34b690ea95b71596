#pragma once

#include "drivers/external/midi/zqfmframeworker.h"

// The quarter frames of a pre-plan: a new cycle for every change of its time.
class ZV_EXPORT PreplanQFMFrameWorker : public ZQfmFrameWorker
{
    Q_OBJECT

public:
    using ZQfmFrameWorker::ZQfmFrameWorker;

protected:
    bool moved(const MTCPacket &now, const MTCPacket &last) const override { return !(now == last); }
};
