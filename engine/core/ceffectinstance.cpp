#include "ceffectinstance.h"

#include "ccallrecord.h"
#include "cenginelog.h"
#include "ctextconv.h"
#include "ivideorender.h"
#include "memoryimageinfo.h"
#include "sceneimage.h"

bool EffectSettings::operator==(const EffectSettings &o) const
{
    return outputWidth == o.outputWidth && outputHeight == o.outputHeight && clearColor == o.clearColor &&
           effectName == o.effectName && params == o.params;
}

CEffectInstance::CEffectInstance(const char16_t *effectName, std::shared_ptr<IVideoRender> renderer)
    : CUnknownImpl(u"CEffectInstance"), m_renderer(std::move(renderer))
{
    m_pending.effectName = effectName ? effectName : u"";
    m_current.effectName = m_pending.effectName;
}

CEffectInstance::~CEffectInstance()
{
    SetCompiledEffect(nullptr, nullptr);
    if (m_coverTexture && m_renderer)
        m_renderer->ReleaseTexture(m_coverTexture);
    m_coverTexture = 0;
}

HRESULT CEffectInstance::SetParam(const char16_t *name, int32_t type, const char16_t *value)
{
    const std::string narrowName = CTextConv::toUtf8(name);
    ENGINE_TRACE_ARGS("CEffectInstance::SetParam", "Name[%s] Type[%d]", narrowName.c_str(), type);
    const std::u16string key = name ? name : u"";
    // A picture never travels as the text of a memory address
    if (key == u"coverImage") {
        CEngineLog::logToHost("CEffectInstance::SetParam: \"coverImage\" is handed over with SetCoverImage");
        return E_FAIL;
    }
    BeginWrite();
    m_pending.params[key] = EffectParamEntry{key, type, value ? value : u""};
    EndWrite();
    return S_OK;
}

HRESULT CEffectInstance::SetOutputSize(int32_t width, int32_t height)
{
    ENGINE_TRACE_ARGS("CEffectInstance::SetOutputSize", "Size[%d x %d]", width, height);
    writePending([&] {
        m_pending.outputWidth = width;
        m_pending.outputHeight = height;
    });
    return S_OK;
}

HRESULT CEffectInstance::SetClearColor(uint32_t color)
{
    ENGINE_TRACE_ARGS("CEffectInstance::SetClearColor", "Color[%x]", color);
    writePending([&] { m_pending.clearColor = color; });
    return S_OK;
}

HRESULT CEffectInstance::SetCoverImage(const MEMORY_IMAGE_INFO *image)
{
    ENGINE_TRACE("CEffectInstance::SetCoverImage");
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    switch (SceneImage::copyImage(image, 4, &pixels, &width, &height)) {
    case SceneImage::CopyResult::NoPixels:
        return S_OK;
    case SceneImage::CopyResult::Invalid:
        CEngineLog::logToHost("CEffectInstance::SetCoverImage: picture of %d x %d refused", image->width, image->height);
        return E_FAIL;
    case SceneImage::CopyResult::Copied:
        break;
    }
    BeginWrite();
    m_coverImage.swap(pixels);
    m_coverImageSize[0] = width;
    m_coverImageSize[1] = height;
    m_coverDirty = true;
    EndWrite();
    return S_OK;
}

bool CEffectInstance::ApplyPending()
{
    if (!TryBeginRead())
        return m_changed;
    if (m_pending != m_current) {
        m_current = m_pending;
        m_changed = true;
    }
    if (m_coverDirty) {
        SceneImage::uploadImage(m_renderer, m_coverImage, m_coverImageSize[0], m_coverImageSize[1], false,
                                &m_coverTexture, &m_coverTextureSize[0], &m_coverTextureSize[1]);
        m_coverDirty = false;
        m_coverImage.clear();
        m_coverImage.shrink_to_fit();
        m_changed = true;
    }
    EndRead();
    return m_changed;
}

void CEffectInstance::SetCompiledEffect(void *effect, CompiledEffectDeleter deleter)
{
    if (m_compiledEffect && m_compiledEffect != effect && m_compiledDeleter)
        m_compiledDeleter(m_compiledEffect);
    m_compiledEffect = effect;
    m_compiledDeleter = deleter;
}
