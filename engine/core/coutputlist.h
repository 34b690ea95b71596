#pragma once

#include "coutputregistry.h"
#include "reelboxtypes.h"

#include <cstdint>
#include <string>
#include <vector>

class COutput;
class CRenderTargetCapture;
class CSceneComposer;
class IEngineOutput;
class IZorvaneOutput;

// The engine's outputs in one list, whatever their kind: each entry is the output, the engine's
// side of it and the target capture the engine feeds each frame. Changed and read only on the
// render thread.
class COutputList
{
public:
    struct Entry
    {
        std::string kind;
        IZorvaneOutput *output = nullptr;
        IEngineOutput *side = nullptr;
        // The list's reference; null for an output listed without one
        CRenderTargetCapture *capture = nullptr;
        // The list holds a reference to the output (otherwise the host owns it alone)
        bool held = true;
    };

    COutputList() = default;
    COutputList(const COutputList &) = delete;
    COutputList &operator=(const COutputList &) = delete;
    ~COutputList();

    // Makes an output of the registered kind with the engine's capture attached: the entry to
    // list, with one reference for the host, one for the list when the kind is held, and the
    // capture's two (the output's and the list's). E_FAIL for a kind nobody registered or one
    // that cannot be made. Any thread.
    static HRESULT make(const char *kind, const OutputServices &services, Entry *entry);
    // Takes over the entry's references.
    void add(const Entry &entry);
    // Takes the output out (only one of this kind; empty: any kind) and lets go of the list's
    // references; the output stops using its capture first. E_FAIL when it is not listed.
    HRESULT remove(IZorvaneOutput *output, const std::string &kind);
    // Lets go of every entry; the outputs keep their captures.
    void releaseAll();

    // The frame cycle: the held outputs' pending settings, the captures' pending settings, and
    // each capture's composition at the render clock. True when something changed.
    bool applyOutputSettings();
    bool applyCaptureSettings();
    void feed(CSceneComposer &composer, int64_t renderClock);

    // The outputs encoding runs write into, in list order.
    std::vector<COutput *> encoders() const;
    std::vector<CRenderTargetCapture *> captures() const;
    size_t heldCount() const;
    size_t captureCount() const;

private:
    std::vector<Entry> m_entries;
};
