#include "coutputlist.h"

#include "cenginelog.h"
#include "cscenecomposer.h"
#include "crendertargetcapture.h"
#include "iengineoutput.h"
#include "izorvaneoutput.h"

#include <iterator>

COutputList::~COutputList()
{
    releaseAll();
}

HRESULT COutputList::make(const char *kind, const OutputServices &services, Entry *entry)
{
    OutputKindInfo info;
    if (!COutputRegistry::find(kind, &info)) {
        CEngineLog::logToHost("CProgramListRender::CreateOutput: no output kind %s", kind);
        return E_FAIL;
    }
    const MadeOutput made = info.create(services);
    if (!made.output || !made.engineSide) {
        if (made.output)
            made.output->Release();
        return E_FAIL;
    }
    if (info.engineHolds)
        made.output->AddRef();
    // The output's pictures come from a target capture that the engine lists
    auto *capture = new CRenderTargetCapture(services.renderer);
    capture->addRef();
    made.engineSide->attachCapture(capture);
    *entry = Entry{kind, made.output, made.engineSide, capture, info.engineHolds};
    return S_OK;
}

void COutputList::add(const Entry &entry)
{
    m_entries.push_back(entry);
}

HRESULT COutputList::remove(IZorvaneOutput *output, const std::string &kind)
{
    // The newest entry first: the host may have freed an output it never removed, and its address
    // may be in use again
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->output != output || (!kind.empty() && it->kind != kind))
            continue;
        const Entry entry = *it;
        m_entries.erase(std::next(it).base());
        if (entry.held)
            entry.side->unlisted();
        // The output's reference to the capture and the list's both go
        if (CRenderTargetCapture *own = entry.side->detachCapture())
            own->Release();
        if (entry.capture)
            entry.capture->Release();
        if (entry.held)
            entry.output->Release();
        return S_OK;
    }
    return E_FAIL;
}

void COutputList::releaseAll()
{
    std::vector<Entry> taken;
    taken.swap(m_entries);
    // Outputs the host still holds must not reach what the engine lent them after it is gone
    for (const Entry &entry : taken) {
        if (entry.held)
            entry.side->unlisted();
    }
    for (const Entry &entry : taken) {
        if (entry.held)
            entry.output->Release();
    }
    for (const Entry &entry : taken) {
        if (entry.capture)
            entry.capture->Release();
    }
}

bool COutputList::applyOutputSettings()
{
    bool changed = false;
    for (const Entry &entry : m_entries) {
        if (entry.held)
            changed = entry.side->applyListedSettings() || changed;
    }
    return changed;
}

bool COutputList::applyCaptureSettings()
{
    bool changed = false;
    for (const Entry &entry : m_entries) {
        if (entry.capture)
            changed = entry.capture->ApplyPending() || changed;
    }
    return changed;
}

void COutputList::feed(CSceneComposer &composer, int64_t renderClock)
{
    for (const Entry &entry : m_entries) {
        if (entry.capture)
            composer.captureStep(entry.capture, renderClock);
    }
}

std::vector<COutput *> COutputList::encoders() const
{
    std::vector<COutput *> found;
    for (const Entry &entry : m_entries) {
        if (!entry.held)
            continue;
        if (COutput *encoder = entry.side->encodeOutput())
            found.push_back(encoder);
    }
    return found;
}

std::vector<CRenderTargetCapture *> COutputList::captures() const
{
    std::vector<CRenderTargetCapture *> found;
    for (const Entry &entry : m_entries) {
        if (entry.capture)
            found.push_back(entry.capture);
    }
    return found;
}

size_t COutputList::heldCount() const
{
    size_t count = 0;
    for (const Entry &entry : m_entries)
        count += entry.held ? 1 : 0;
    return count;
}

size_t COutputList::captureCount() const
{
    size_t count = 0;
    for (const Entry &entry : m_entries)
        count += entry.capture ? 1 : 0;
    return count;
}
