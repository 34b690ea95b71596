#include "cfilepicture.h"

#include "engine/playback/cbaseinputsource.h"
#include "ceffectinstance.h"
#include "crenderitem.h"
#include "engine/playback/cvideorender.h"
#include "engine/render/itemdrawparams.h"

#include <cstring>

CFilePicture::CFilePicture() : m_render(new CVideoRender) {}

CFilePicture::~CFilePicture() = default;

void CFilePicture::describe(bool audioOnly, int32_t sourceType, const std::u16string &path, int32_t contentKind,
                            IZorvaneFile *owner, const std::shared_ptr<IVideoRender> &renderer)
{
    m_render->SetAudioOnly(audioOnly);
    m_render->SetSourceType(sourceType);
    m_render->SetFileName(path);
    m_render->SetContentKind(contentKind);
    m_render->SetOwner(owner);
    m_render->SetRenderer(renderer);
}

bool CFilePicture::open(CBaseInputSource *source, IClock *clock, bool audioOnly)
{
    CQueue *queue = m_queue.load();
    if (!queue)
        return false;
    int32_t format = -1, width = 0, height = 0;
    float aspect = 0.0f;
    if (!source->GetVideoFormat(&format, &width, &height, &aspect)) {
        m_queue = nullptr;
        return false;
    }
    m_pixelFormat = format;
    // The aspect before the size: a host that sees the size reads the aspect with it
    m_sampleAspect = aspect;
    m_width = width;
    m_height = height;
    m_render->SetDecodeQueue(queue);
    if (m_render->Open(width, height, format)) {
        m_render->SetFileClock(clock);
        m_render->SetAudioOnly(audioOnly);
        return true;
    }
    m_render->SetDecodeQueue(nullptr);
    m_queue = nullptr;
    return false;
}

HRESULT CFilePicture::info(int32_t *width, int32_t *height, int32_t *sampleAspect) const
{
    if (m_width.load() == 0)
        return E_FAIL;
    if (width)
        *width = m_width.load();
    if (height)
        *height = m_height.load();
    if (sampleAspect) {
        const float aspect = m_sampleAspect.load();
        std::memcpy(sampleAspect, &aspect, sizeof(float));
    }
    return S_OK;
}

void CFilePicture::takeSize()
{
    if (m_render->GetWidth() > 0 && m_render->GetHeight() > 0) {
        m_width = m_render->GetWidth();
        m_height = m_render->GetHeight();
    }
}

void CFilePicture::drawParams(CRenderItem *item, const RenderItemProperties &state,
                              const RenderItemProperties *parentItem, ItemDrawParams *params) const
{
    params->alpha = m_look.alpha;
    params->bright = m_look.brightness;
    params->contrast = m_look.contrast;
    params->saturation = m_look.saturation;
    params->feather = m_look.feather;
    params->circleCorner = m_look.cornerRadius;
    params->leftClip = m_look.clipLeft;
    params->rightClip = m_look.clipRight;
    params->upClip = m_look.clipTop;
    params->downClip = m_look.clipBottom;
    params->fileAlpha = state.alphaChannel;
    params->noBars = state.ratioNoBars;
    params->aspect = state.ratio;
    const float sampleAspect = m_sampleAspect.load();
    if (params->aspect == 0.0f && m_height.load() > 0)
        params->aspect = static_cast<float>(m_width.load()) * (sampleAspect > 0 ? sampleAspect : 1.0f) /
                         static_cast<float>(m_height.load());
    params->barColor = state.ratioColor;
    params->matteOn = state.matteEnabled;
    params->matteColor = state.matteColor;
    params->matteRange = state.matteRange;
    params->coverOn = state.coverEnabled;
    params->coverReverse = state.coverReversed;
    params->coverTexture = item->CoverTexture();
    params->foreColorOn = state.foreColorEnabled;
    params->foreColor = state.foreColor;
    params->mapOn = state.mapEnabled;
    params->mapTexture = item->MapTexture();
    params->presetLook = state.hdrToSdr;
    params->horMirror = state.horMirror;
    params->verMirror = state.verMirror;
    params->clipStretch = state.clipStretch;
    params->ratioMode = state.ratioEnabled ? (state.ratioMode ? state.ratioMode : 1) : 0;
    params->darkCompensateOn = state.darkCompensate;
    params->darkCompensateColor = state.darkCompColor;
    if (parentItem)
        params->alpha *= parentItem->videoProperty.alpha;
}

bool CFilePicture::effectsMoving(IZorvaneRenderItem *item, bool stillPicture)
{
    auto *renderItem = dynamic_cast<CRenderItem *>(item);
    if (!renderItem)
        return false;
    static const char16_t *const movingEffects[] = {u"Wave",       u"Screen_blink", u"Roll",
                                                    u"ScrollText", u"Scale_shake",  u"Horse_race_lamp"};
    for (const RenderItemEffect &entry : renderItem->CurrentEffects()) {
        auto *effect = dynamic_cast<CEffectInstance *>(entry.effect);
        if (!entry.enabled || !effect)
            continue;
        if (effect->IsChanged())
            return true;
        if (stillPicture)
            for (const char16_t *name : movingEffects)
                if (effect->CurrentSettings().effectName == name)
                    return true;
    }
    return false;
}

void CFilePicture::setBuiltinPictures(int64_t openFailed, int64_t audioOnly, int64_t waterMark)
{
    m_builtin[0] = openFailed;
    m_builtin[1] = audioOnly;
    m_builtin[2] = waterMark;
    m_render->SetFailedPicture(openFailed);
    m_render->SetAudioPicture(audioOnly);
    m_render->SetWatermarkPicture(waterMark);
}
