#include "cscenedevice.h"

#include "crendertarget.h"
#include "ivideorender.h"

namespace {
struct SceneDeviceImageSpec
{
    int32_t resource;
    int32_t width;
    int32_t height;
};

const SceneDeviceImageSpec sceneDeviceImages[] = {
    {213, 1024, 1024}, {214, 10, 10},   {248, 10, 10},   {215, 16, 16},   {216, 16, 16},   {217, 1920, 1080},
    {218, 1920, 1080}, {219, 22, 22},   {220, 22, 22},   {221, 22, 22},   {222, 22, 22},   {223, 22, 22},
    {224, 22, 22},     {225, 22, 22},   {226, 22, 22},   {227, 22, 22},   {249, 22, 22},   {237, 11, 20},
    {228, 11, 20},     {229, 11, 20},   {230, 11, 20},   {231, 11, 20},   {232, 11, 20},   {233, 11, 20},
    {234, 11, 20},     {235, 11, 20},   {236, 11, 20},   {247, 11, 20},   {238, 11, 20},   {239, 11, 20},
    {240, 11, 20},     {241, 11, 20},   {242, 11, 20},   {243, 11, 20},   {244, 11, 20},   {245, 11, 20},
    {246, 11, 20},
};
} // namespace

CSceneDevice::CSceneDevice() = default;

CSceneDevice::~CSceneDevice()
{
    releaseTextObjects();
    releaseBuiltinImages();
}

int32_t CSceneDevice::builtinImageCount()
{
    return static_cast<int32_t>(sizeof(sceneDeviceImages) / sizeof(sceneDeviceImages[0]));
}

bool CSceneDevice::loadBuiltinImages()
{
    if (!m_renderer)
        return false;
    bool all = true;
    for (const SceneDeviceImageSpec &spec : sceneDeviceImages) {
        if (m_images.count(spec.resource))
            continue;
        int64_t handle = 0;
        if (m_renderer->LoadTextureFromResource(spec.width, spec.height, nullptr, spec.resource, &handle) && handle)
            m_images[spec.resource] = handle;
        else
            all = false;
    }
    return all;
}

void CSceneDevice::releaseBuiltinImages()
{
    if (m_renderer)
        for (const auto &entry : m_images)
            m_renderer->ReleaseTexture(entry.second);
    m_images.clear();
}

int64_t CSceneDevice::image(int32_t resource) const
{
    auto it = m_images.find(resource);
    return it == m_images.end() ? 0 : it->second;
}

int32_t CSceneDevice::blueDigit(int digit)
{
    return digit == 0 ? 237 : 227 + digit;
}

int32_t CSceneDevice::redDigit(int digit)
{
    return digit == 0 ? 247 : 237 + digit;
}

void CSceneDevice::prepareTextObjects()
{
    if (!m_renderer)
        return;
    if (!m_textTexture) {
        int64_t texture = 0;
        if (m_renderer->CreateTexture(kTextTextureWidth, kTextTextureHeight, 1, 1, &texture))
            m_textTexture = texture;
    }
    if (!m_smallFont) {
        int64_t font = 0;
        if (m_renderer->CreateFont(u"Arial", 16, &font))
            m_smallFont = font;
    }
    if (!m_largeFont) {
        int64_t font = 0;
        if (m_renderer->CreateFont(u"Arial", 180, &font))
            m_largeFont = font;
    }
}

void CSceneDevice::releaseTextObjects()
{
    if (m_renderer) {
        if (m_textTexture)
            m_renderer->ReleaseTexture(m_textTexture);
        if (m_smallFont)
            m_renderer->ReleaseFont(m_smallFont);
        if (m_largeFont)
            m_renderer->ReleaseFont(m_largeFont);
        for (const auto &entry : m_fontCache)
            m_renderer->ReleaseFont(entry.second);
    }
    m_textTexture = 0;
    m_smallFont = 0;
    m_largeFont = 0;
    m_fontCache.clear();
}

int64_t CSceneDevice::font(int32_t size)
{
    if (size == 16)
        return m_smallFont;
    auto it = m_fontCache.find(size);
    if (it != m_fontCache.end())
        return it->second;
    int64_t font = 0;
    if (!m_renderer || size <= 0 || !m_renderer->CreateFont(u"Arial", size, &font))
        return 0;
    m_fontCache[size] = font;
    return font;
}

void CSceneDevice::windowSize(const CRenderTarget *target, int32_t *width, int32_t *height)
{
    const RenderTargetProperties &state = target->current();
    *width = state.width;
    *height = state.height;
    if (state.width == 0 && state.height == 0 && !m_windows.clientSize(state.window, width, height)) {
        *width = 0;
        *height = 0;
    }
}

void CSceneDevice::clientArea(HWND window, int32_t fallbackWidth, int32_t fallbackHeight, int32_t *width,
                              int32_t *height)
{
    if (!m_windows.clientSize(window, width, height)) {
        *width = fallbackWidth;
        *height = fallbackHeight;
    }
}

bool CSceneDevice::selectSurface(CRenderTarget *target)
{
    if (!m_renderer || !target->hasSurface())
        return false;
    int32_t width = 0;
    int32_t height = 0;
    bool selected;
    if (target->Kind() == CRenderTarget::KindWindow) {
        selected = m_renderer->SetRenderTarget(RTK_SWAP_CHAIN, target->swapChain());
        // The size the window was prepared with
        target->secondSurfaceSize(&width, &height);
    } else {
        selected = m_renderer->SetRenderTarget(RTK_TEXTURE, target->texture());
        m_renderer->GetTextureSize(target->texture(), &width, &height);
    }
    if (selected && width > 0 && height > 0)
        m_renderer->SetViewport(RenderViewport{0, 0, width, height});
    return selected;
}

bool CSceneDevice::selectTexture(int64_t texture, int32_t width, int32_t height)
{
    if (!m_renderer || !texture || !m_renderer->SetRenderTarget(RTK_TEXTURE, texture))
        return false;
    if (width > 0 && height > 0)
        m_renderer->SetViewport(RenderViewport{0, 0, width, height});
    return true;
}
