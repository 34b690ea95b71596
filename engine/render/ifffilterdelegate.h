#pragma once

struct AVFrame;

// Receives filtered pictures (no filter is attached to the preview encoder).
class IFFFilterDelegate
{
public:
    virtual void onFilteredFrame(AVFrame *frame) { (void)frame; }

protected:
    ~IFFFilterDelegate() = default;
};
