#pragma once

#include "cunknownimpl.h"
#include "ccriticaldata.h"
#include "izorvaneeffectinstance.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class IVideoRender;

// One named parameter of an effect instance: type code and value as the host formats it.
struct EffectParamEntry
{
    std::u16string name;
    int32_t type = 0;
    std::u16string value;

    bool operator==(const EffectParamEntry &o) const { return name == o.name && type == o.type && value == o.value; }
};

// An effect instance's settings, held pending and current. Parameters are ordered by plain
// code-unit comparison of their names.
struct EffectSettings
{
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    uint32_t clearColor = 0;
    std::u16string effectName;
    std::map<std::u16string, EffectParamEntry> params;

    bool operator==(const EffectSettings &o) const;
    bool operator!=(const EffectSettings &o) const { return !(*this == o); }
};

// A named shader effect chained on render items. Setters write the pending settings under the
// guard; the render thread takes them over with ApplyPending.
class CEffectInstance : public CUnknownImpl<IZorvaneEffectInstance>, public CCriticalData
{
public:
    using CompiledEffectDeleter = void (*)(void *effect);

    explicit CEffectInstance(const char16_t *effectName, std::shared_ptr<IVideoRender> renderer = {});
    ~CEffectInstance() override;

    HRESULT SetParam(const char16_t *name, int32_t type, const char16_t *value) override;
    HRESULT SetOutputSize(int32_t width, int32_t height) override;
    HRESULT SetClearColor(uint32_t color) override;
    HRESULT SetCoverImage(const MEMORY_IMAGE_INFO *image) override;

    // Render thread, after the frame start cleared the changed mark: takes over the pending
    // settings and uploads a new cover picture; answers the changed mark.
    bool ApplyPending() override;
    const EffectSettings &CurrentSettings() const { return m_current; }
    int64_t CoverTexture() const { return m_coverTexture; }
    bool IsChanged() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    void clearFrameMark() { m_changed = false; }
    // Running position of time-driven effects.
    int32_t Phase() const { return m_phase; }
    void SetPhase(int32_t phase) { m_phase = phase; }
    // The renderer's compiled effect kept for the effect name; replacing it deletes the old one.
    void *CompiledEffect() const { return m_compiledEffect; }
    void SetCompiledEffect(void *effect, CompiledEffectDeleter deleter);

private:
    std::shared_ptr<IVideoRender> m_renderer;
    EffectSettings m_pending;
    EffectSettings m_current;
    std::vector<uint8_t> m_coverImage;
    int32_t m_coverImageSize[2] = {0, 0};
    bool m_coverDirty = false;
    int64_t m_coverTexture = 0;
    int32_t m_coverTextureSize[2] = {0, 0};
    bool m_changed = false;
    int32_t m_phase = 0;
    void *m_compiledEffect = nullptr;
    CompiledEffectDeleter m_compiledDeleter = nullptr;
};
