#pragma once

class COutput;
class CRenderTargetCapture;

// The engine's side of an output it lists: the target capture the engine composes the output's
// inputs into each frame, and what the engine lends the output while it lists it. An output kind
// implements it beside IZorvaneOutput (COutputRegistry). Render thread unless said.
class IEngineOutput
{
public:
    // Takes over the caller's reference to the engine's capture for this output (any thread).
    virtual void attachCapture(CRenderTargetCapture *capture) = 0;
    // Stops using the capture, then hands its reference back; null when none is attached.
    virtual CRenderTargetCapture *detachCapture() = 0;
    virtual CRenderTargetCapture *capture() const = 0;
    // Once a frame while the engine holds the output: takes over pending settings; true when
    // something changed.
    virtual bool applyListedSettings() { return false; }
    // The engine no longer holds the output: it lets go of what the engine lent it.
    virtual void unlisted() {}
    // The output the engine's encoding runs (StartEncode) write into; null for one that does not
    // record.
    virtual COutput *encodeOutput() { return nullptr; }

protected:
    ~IEngineOutput() = default;
};
