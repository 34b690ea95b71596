#pragma once

#include "cbaseobject.h"
#include "ccriticaldata.h"
#include "izorvaneeffectinstance.h"

#include <string>

// A named shader effect chained on render items. Its parameters arrive with the scene objects.
class CEffectInstance : public IZorvaneEffectInstance, public CCriticalData, public CBaseObject
{
public:
    explicit CEffectInstance(const char16_t *effectName);
    ~CEffectInstance() override;

    HRESULT QueryInterface(REFIID riid, void **ppv) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // Render thread: takes over pending settings; true when something changed.
    bool ApplyPending() override;

    const std::u16string &effectName() const { return m_effectName; }
    // Render thread: the instance was updated in this frame.
    void clearFrameMark() { m_updatedThisFrame = false; }
    bool updatedThisFrame() const { return m_updatedThisFrame; }

private:
    std::u16string m_effectName;
    bool m_updatedThisFrame = false;
};
