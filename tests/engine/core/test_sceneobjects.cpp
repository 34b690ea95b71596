// The scene objects on their own: render items, effect instances, frames and render targets,
// their pending and current settings, effect lists, map pictures and label lists.

#include "scenerecorder.h"

#include "engine/core/ceffectinstance.h"
#include "engine/core/crenderframe.h"
#include "engine/core/crenderitem.h"
#include "engine/core/memoryimageinfo.h"
#include "engine/core/crendertarget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

MEMORY_IMAGE_INFO sceneObjectsImage(uint8_t *pixels, int32_t width, int32_t height)
{
    MEMORY_IMAGE_INFO image{};
    image.pixels = pixels;
    image.width = width;
    image.height = height;
    return image;
}

class SceneObjectsTest : public ::testing::Test
{
protected:
    std::shared_ptr<SceneRecorder> render = std::make_shared<SceneRecorder>();
};

} // namespace

using SceneRenderItem = SceneObjectsTest;

TEST_F(SceneRenderItem, SettingsReachTheRenderThreadOnlyWhenApplied)
{
    auto *item = new CRenderItem(render);
    auto *canvas = new CRenderTarget;
    const PointRect source = sceneBox(0, 0, 100, 50);
    const PointRect destination = sceneBox(10, 20, 100, 50);
    item->SetMedia(canvas, &source, canvas, &destination);
    PointRect rect{};
    IZorvaneRenderObject *object = nullptr;
    item->GetRect(&object, &rect, nullptr, nullptr);
    EXPECT_EQ(object, nullptr) << "GetRect answers the current copy";
    EXPECT_EQ(canvas->refCount(), 3u) << "the pending copy holds both references";
    EXPECT_TRUE(item->ApplyPending());
    item->GetRect(&object, nullptr, nullptr, &rect);
    EXPECT_EQ(object, canvas);
    EXPECT_TRUE(sceneSameQuad(rect, destination));
    EXPECT_EQ(canvas->refCount(), 5u);
    EXPECT_FALSE(item->ApplyPending()) << "nothing written since";

    // A change and its undoing before the next frame are never seen
    item->SetVisible(0);
    item->SetVisible(1);
    EXPECT_FALSE(item->ApplyPending());
    EXPECT_EQ(item->current().visible, 1);
    item->SetVisible(0);
    EXPECT_EQ(item->current().visible, 1);
    EXPECT_TRUE(item->ApplyPending());
    EXPECT_EQ(item->current().visible, 0);

    // The look and the play record answer the pending value at once
    VIDEO_PROPERTY look{0.5f, 0.1f, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PLAY_PROPERTY play{};
    play.llStartTime = 1234;
    play.iPlayTimeType = 2;
    item->SetVideoProperty(&look);
    item->SetPlayProperty(&play);
    VIDEO_PROPERTY lookOut{};
    PLAY_PROPERTY playOut{};
    EXPECT_EQ(item->GetVideoProperty(&lookOut), S_OK);
    EXPECT_EQ(item->GetPlayProperty(&playOut), S_OK);
    EXPECT_FLOAT_EQ(lookOut.alpha, 0.5f);
    EXPECT_EQ(playOut.llStartTime, 1234);
    EXPECT_FLOAT_EQ(item->current().videoProperty.alpha, 1.0f);
    EXPECT_EQ(item->GetVideoProperty(nullptr), E_POINTER);
    EXPECT_EQ(item->GetPlayProperty(nullptr), E_POINTER);

    // Setters of two values each
    item->SetRatioEnabled(1, 1);
    item->SetRatio(0, 1.5f, 0xFF112233u);
    item->SetForeColor(1, 0xFF00FF00u);
    item->SetDarkCompensate(1, 0xFF101010u);
    ASSERT_TRUE(item->ApplyPending());
    const RenderItemProperties &state = item->current();
    EXPECT_EQ(state.ratioEnabled, 1);
    EXPECT_EQ(state.ratioMode, 1);
    EXPECT_EQ(state.ratioNoBars, 0) << "SetRatio set it again";
    EXPECT_FLOAT_EQ(state.ratio, 1.5f);
    EXPECT_EQ(state.ratioColor, 0xFF112233u);
    EXPECT_EQ(state.foreColorEnabled, 1);
    EXPECT_EQ(state.foreColor, 0xFF00FF00u);
    EXPECT_EQ(state.darkCompColor, 0xFF101010u);
    EXPECT_EQ(state.owner, item);

    EXPECT_EQ(item->Release(), 0u);
    EXPECT_EQ(canvas->refCount(), 1u) << "both copies let go of their objects";
    canvas->Release();
}

TEST_F(SceneRenderItem, EffectListKeepsOneEntryPerEffectInItsOrder)
{
    auto *item = new CRenderItem(render);
    CEffectInstance *effects[3] = {new CEffectInstance(u"Blur", render), new CEffectInstance(u"Invert", render),
                                   new CEffectInstance(u"Gray", render)};
    auto names = [&] {
        std::string out;
        for (const RenderItemEffect &entry : item->CurrentEffects())
            for (int i = 0; i < 3; ++i)
                if (entry.effect == effects[i])
                    out += std::to_string(i) + (entry.enabled ? "+" : "-");
        return out;
    };
    EXPECT_EQ(item->AddEffect(effects[0]), S_OK);
    EXPECT_EQ(item->AddEffect(effects[0]), S_OK);
    item->AddEffect(effects[1]);
    item->ApplyPending();
    EXPECT_EQ(names(), "0-1-") << "added twice, one entry, disabled";
    EXPECT_EQ(effects[0]->refCount(), 3u) << "host, pending and current list";

    item->SetEffectEnabled(effects[0], 1);
    item->SetEffectOrder(effects[2], 1);
    item->ApplyPending();
    EXPECT_EQ(names(), "0+2+1-") << "an unlisted effect enters enabled";
    const struct
    {
        int effect;
        int32_t index;
        const char *order;
    } moves[] = {{0, 99, "2+1-0+"}, {0, 0, "0+2+1-"}, {1, -5, "1-0+2+"}, {1, 1, "0+1-2+"}, {2, 2, "0+1-2+"}};
    for (const auto &move : moves) {
        EXPECT_EQ(item->SetEffectOrder(effects[move.effect], move.index), S_OK);
        item->ApplyPending();
        EXPECT_EQ(names(), move.order) << move.effect << " to " << move.index;
    }

    EXPECT_EQ(item->RemoveEffect(effects[1]), S_OK);
    item->ApplyPending();
    EXPECT_EQ(names(), "0+2+");
    EXPECT_EQ(effects[1]->refCount(), 1u);
    EXPECT_EQ(item->SetEffectEnabled(effects[1], 1), S_OK) << "an unlisted effect changes nothing";
    item->ApplyPending();
    EXPECT_EQ(names(), "0+2+");

    for (HRESULT result : {item->AddEffect(nullptr), item->RemoveEffect(nullptr), item->SetEffectOrder(nullptr, 0),
                           item->SetEffectEnabled(nullptr, 1)})
        EXPECT_EQ(result, E_FAIL);

    item->Release();
    for (CEffectInstance *effect : effects)
        EXPECT_EQ(effect->Release(), 0u) << "the item let go of every effect";
}

TEST_F(SceneRenderItem, MapPicturesAreCopiedAtTheCallAndUploadedAtTheNextFrame)
{
    auto *item = new CRenderItem(render);
    uint8_t pixels[4 * 4 * 8];
    for (size_t i = 0; i < sizeof(pixels); ++i)
        pixels[i] = static_cast<uint8_t>(i);
    MEMORY_IMAGE_INFO cover = sceneObjectsImage(pixels, 2, 2);
    EXPECT_EQ(item->SetMergeMapImage(&cover), S_OK);
    std::memset(pixels, 0xEE, 16);
    EXPECT_EQ(render->CallCount("CreateTexture"), 0) << "nothing reaches the renderer before the frame";
    EXPECT_TRUE(item->ApplyPending());
    const int64_t first = item->CoverTexture();
    EXPECT_NE(first, 0);
    ASSERT_EQ(render->lastUpload.size(), 16u);
    EXPECT_EQ(render->lastUpload[5], 5) << "the bytes of the call, not the host's later ones";
    EXPECT_EQ(render->lastUploadFormat, AV_PIX_FMT_BGRA);

    // Same size: the texture is reused; another size: made again
    EXPECT_EQ(item->SetMergeMapImage(&cover), S_OK);
    item->ApplyPending();
    EXPECT_EQ(item->CoverTexture(), first);
    EXPECT_EQ(render->CallCount("CreateTexture"), 1);
    EXPECT_EQ(render->CallCount("UploadFrame"), 2);
    MEMORY_IMAGE_INFO larger = sceneObjectsImage(pixels, 4, 4);
    item->SetMergeMapImage(&larger);
    item->ApplyPending();
    EXPECT_NE(item->CoverTexture(), first);
    EXPECT_EQ(render->CallCount("ReleaseTexture"), 1);

    // No pixels: the map goes at the next frame
    MEMORY_IMAGE_INFO none = sceneObjectsImage(nullptr, 4, 4);
    item->SetMergeMapImage(&none);
    EXPECT_NE(item->CoverTexture(), 0);
    item->ApplyPending();
    EXPECT_EQ(item->CoverTexture(), 0);
    EXPECT_EQ(item->SetMergeMapImage(nullptr), S_OK);
    EXPECT_FALSE(item->ApplyPending()) << "a null record changes nothing";

    // The special-shaped map: two floats per pixel, uploaded as a raw map
    MEMORY_IMAGE_INFO shape = sceneObjectsImage(pixels, 4, 2);
    item->SetSpecialShapedMapImage(&shape);
    item->ApplyPending();
    EXPECT_NE(item->MapTexture(), 0);
    EXPECT_EQ(render->lastUpload.size(), 4u * 2 * 8);
    EXPECT_EQ(render->lastUploadFormat, AV_PIX_FMT_NONE);

    item->Release();
    EXPECT_EQ(render->CallCount("ReleaseTexture"), 3) << "the map texture is freed with the item";
}

TEST_F(SceneRenderItem, PictureSizesAreCheckedBeforeAnythingIsCopied)
{
    auto *item = new CRenderItem(render);
    uint8_t pixels[2 * 2 * 4] = {};
    MEMORY_IMAGE_INFO good = sceneObjectsImage(pixels, 2, 2);
    item->SetMergeMapImage(&good);
    item->ApplyPending();
    const int64_t texture = item->CoverTexture();
    const struct
    {
        int32_t width;
        int32_t height;
    } refused[] = {{0, 2}, {2, 0}, {-1, 2}, {2, -1}, {16385, 1}, {INT32_MAX, INT32_MAX}, {16384, 16384}};
    for (const auto &size : refused) {
        MEMORY_IMAGE_INFO bad = sceneObjectsImage(pixels, size.width, size.height);
        EXPECT_EQ(item->SetMergeMapImage(&bad), E_FAIL) << size.width << " x " << size.height;
        EXPECT_EQ(item->SetSpecialShapedMapImage(&bad), E_FAIL) << size.width << " x " << size.height;
    }
    EXPECT_FALSE(item->ApplyPending()) << "refused pictures change nothing";
    EXPECT_EQ(item->CoverTexture(), texture);

    // The warp table is read as 129 x 129 entries: another size would be read past its end
    std::vector<float> table(129 * 129 * 2, 0.25f);
    table[7] = 0.75f;
    MEMORY_IMAGE_INFO wrong = sceneObjectsImage(reinterpret_cast<uint8_t *>(table.data()), 128, 129);
    EXPECT_EQ(item->SetDeforMapImage(&wrong), E_FAIL);
    MEMORY_IMAGE_INFO warp = sceneObjectsImage(reinterpret_cast<uint8_t *>(table.data()), 129, 129);
    EXPECT_EQ(item->SetDeforMapImage(&warp), S_OK);
    table[7] = 0;
    item->ApplyPending();
    int32_t w = 0;
    int32_t h = 0;
    const float *kept = item->WarpTable(&w, &h);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(w, 129);
    EXPECT_EQ(h, 129);
    EXPECT_FLOAT_EQ(kept[7], 0.75f);
    EXPECT_FLOAT_EQ(kept[129 * 129 * 2 - 1], 0.25f);
    MEMORY_IMAGE_INFO cleared = sceneObjectsImage(nullptr, 0, 0);
    item->SetDeforMapImage(&cleared);
    item->ApplyPending();
    EXPECT_EQ(item->WarpTable(&w, &h), nullptr);
    EXPECT_EQ(w, 0);
    item->Release();
}

TEST_F(SceneRenderItem, ReleasingEffectResourcesFreesTheStageTextures)
{
    auto *item = new CRenderItem(render);
    int64_t a = 0;
    int64_t b = 0;
    render->CreateTexture(64, 32, 1, 1, &a);
    render->CreateTexture(32, 16, 1, 1, &b);
    item->SetEffectTexture(0, a);
    item->SetEffectTextureSize(0, 64, 32);
    item->SetEffectTexture(1, b);
    item->SetEffectTextureIndex(1);
    item->ReleaseEffectResources();
    EXPECT_EQ(item->EffectTexture(0), 0);
    EXPECT_EQ(item->EffectTexture(1), 0);
    EXPECT_EQ(item->EffectTextureIndex(), 0);
    int32_t w = -1;
    int32_t h = -1;
    item->EffectTextureSize(0, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(render->CallCount("ReleaseTexture"), 2);
    item->Release();
}

using SceneEffectInstance = SceneObjectsTest;

TEST_F(SceneEffectInstance, ParametersKeepOneEntryPerNameWithTheLatestType)
{
    auto *effect = new CEffectInstance(u"Blur", render);
    EXPECT_EQ(effect->SetParam(u"g", 0, u"1.5"), S_OK);
    EXPECT_EQ(effect->SetParam(u"g", 2, u"3"), S_OK);
    EXPECT_EQ(effect->SetParam(u"G", 0, u"2.0"), S_OK);
    EXPECT_EQ(effect->SetParam(u"b", 1, nullptr), S_OK);
    effect->SetOutputSize(320, 240);
    effect->SetClearColor(0xFF000000u);
    EXPECT_TRUE(effect->CurrentSettings().params.empty()) << "pending until the frame";
    EXPECT_TRUE(effect->ApplyPending());
    const EffectSettings &settings = effect->CurrentSettings();
    ASSERT_EQ(settings.params.size(), 3u);
    auto it = settings.params.begin();
    EXPECT_EQ(it++->first, u"G") << "ordered by code unit";
    EXPECT_EQ(it++->first, u"b");
    EXPECT_EQ(it->second.type, 2);
    EXPECT_EQ(it->second.value, u"3");
    EXPECT_EQ(settings.params.at(u"b").value, u"");
    EXPECT_EQ(settings.outputWidth, 320);
    EXPECT_EQ(settings.effectName, u"Blur");
    effect->Release();
}

TEST_F(SceneEffectInstance, AChangeUndoneBeforeTheFrameLeavesTheMarkClear)
{
    auto *effect = new CEffectInstance(u"Blur", render);
    effect->SetParam(u"radius", 0, u"2");
    effect->SetChanged(false);
    EXPECT_TRUE(effect->ApplyPending());
    effect->SetChanged(false);
    effect->SetParam(u"radius", 0, u"5");
    effect->SetParam(u"radius", 0, u"2");
    EXPECT_FALSE(effect->ApplyPending());
    EXPECT_FALSE(effect->IsChanged());
    effect->Release();
}

TEST_F(SceneEffectInstance, TheCoverPictureIsHandedOverTypedNeverAsAnAddressInText)
{
    auto *effect = new CEffectInstance(u"Mask", render);
    uint8_t pixels[2 * 2 * 4] = {1, 2, 3, 4};
    MEMORY_IMAGE_INFO image = sceneObjectsImage(pixels, 2, 2);
    char address[32];
    std::snprintf(address, sizeof(address), "%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&image)));
    std::u16string text(address, address + std::strlen(address));
    EXPECT_EQ(effect->SetParam(u"coverImage", 3, text.c_str()), E_FAIL);
    EXPECT_FALSE(effect->ApplyPending());
    EXPECT_EQ(effect->CoverTexture(), 0);
    EXPECT_TRUE(effect->CurrentSettings().params.empty());
    // A name that differs in case is an ordinary parameter
    EXPECT_EQ(effect->SetParam(u"CoverImage", 3, u"7"), S_OK);

    EXPECT_EQ(effect->SetCoverImage(&image), S_OK);
    EXPECT_TRUE(effect->ApplyPending());
    const int64_t cover = effect->CoverTexture();
    EXPECT_NE(cover, 0);
    EXPECT_EQ(effect->CurrentSettings().params.size(), 1u);
    effect->SetChanged(false);
    EXPECT_EQ(effect->SetCoverImage(&image), S_OK);
    EXPECT_TRUE(effect->ApplyPending()) << "a new picture is a change";
    EXPECT_EQ(effect->CoverTexture(), cover) << "a picture of the same size reuses the texture";
    EXPECT_EQ(render->CallCount("CreateTexture"), 1);

    MEMORY_IMAGE_INFO empty = sceneObjectsImage(nullptr, 2, 2);
    EXPECT_EQ(effect->SetCoverImage(&empty), S_OK);
    EXPECT_EQ(effect->SetCoverImage(nullptr), S_OK);
    MEMORY_IMAGE_INFO huge = sceneObjectsImage(pixels, 1 << 20, 1 << 20);
    EXPECT_EQ(effect->SetCoverImage(&huge), E_FAIL);
    effect->SetChanged(false);
    EXPECT_FALSE(effect->ApplyPending());
    EXPECT_EQ(effect->CoverTexture(), cover);
    effect->Release();
    EXPECT_EQ(render->CallCount("ReleaseTexture"), 1);
}

TEST_F(SceneEffectInstance, TheCompiledEffectIsDeletedWhenReplacedOrReleased)
{
    static int deleted = 0;
    deleted = 0;
    auto *effect = new CEffectInstance(u"WaveEffect", render);
    int a = 0;
    int b = 0;
    effect->SetCompiledEffect(&a, [](void *) { ++deleted; });
    effect->SetCompiledEffect(&b, [](void *) { ++deleted; });
    EXPECT_EQ(deleted, 1);
    auto *item = new CRenderItem(render);
    item->AddEffect(effect);
    item->ApplyPending();
    item->ReleaseEffectResources();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(effect->CompiledEffect(), nullptr);
    item->Release();
    effect->Release();
}

using SceneFrame = SceneObjectsTest;

TEST_F(SceneFrame, LabelsAreFoundByTheirExactText)
{
    auto *frame = new CRenderFrame;
    EXPECT_EQ(frame->SetItemVisible(u"a", 1), S_FALSE) << "a frame without labels";
    EXPECT_EQ(frame->RemoveItem(u"a"), S_FALSE);
    frame->AddItem(u"a", 16, -1, 0, 80, 20, 1, 0, 0);
    frame->AddItem(u"b", 24, -1, 0, 80, 20, 1, 2, 5);
    frame->AddItem(u"c", 16, -1, 0, 80, 20, 1, 3, 3);
    frame->AddItem(u"a", 30, 0xFF00FF00, 0, 60, 30, 0, 0, 0);
    auto texts = [&] {
        std::u16string out;
        for (const FrameLabel &label : frame->labels())
            out += label.text;
        return out;
    };
    EXPECT_EQ(texts(), u"bca") << "a replaced label moves to the end";
    EXPECT_EQ(frame->labels().back().fontSize, 30);

    const struct
    {
        const char *what;
        HRESULT result;
    } calls[] = {
        {"font", frame->SetItemFontSize(u"b", 40)},     {"visible", frame->SetItemVisible(u"c", 0)},
        {"colour", frame->SetItemColor(u"c", 1, 2)},    {"size", frame->SetItemSize(u"c", 7, 8)},
        {"align", frame->SetItemAlign(u"c", 2, 5)},     {"case", frame->SetItemVisible(u"A", 1)},
        {"null", frame->SetItemVisible(nullptr, 1)},    {"missing", frame->SetItemText(u"x", u"y")},
    };
    const HRESULT expected[] = {S_OK, S_OK, S_OK, S_OK, S_OK, S_FALSE, S_FALSE, S_FALSE};
    for (size_t i = 0; i < sizeof(calls) / sizeof(calls[0]); ++i)
        EXPECT_EQ(calls[i].result, expected[i]) << calls[i].what;
    const FrameLabel c = frame->labels()[1];
    EXPECT_EQ(c.visible, 0);
    EXPECT_EQ(c.backColor, 2);
    EXPECT_EQ(c.height, 8);
    EXPECT_EQ(c.hAlign, 2);
    EXPECT_EQ(c.vAlign, 5);

    EXPECT_EQ(frame->SetItemText(u"a", u"d"), S_OK);
    EXPECT_EQ(frame->SetItemVisible(u"a", 1), S_FALSE) << "renamed";
    EXPECT_EQ(texts(), u"bcd") << "a renamed label keeps its place";
    EXPECT_EQ(frame->RemoveItem(u"b"), S_OK);
    EXPECT_EQ(texts(), u"cd");
    frame->Release();
}

TEST_F(SceneFrame, PropertiesAndTheFrameRateSource)
{
    auto *frame = new CRenderFrame;
    FrameState state = frame->state();
    EXPECT_EQ(state.name, u"Frame");
    EXPECT_EQ(state.property.color, -1);
    EXPECT_EQ(state.property.width, 1);
    EXPECT_EQ(state.property.kind, 1);
    EXPECT_EQ(state.labelColor, -1);
    FRAME_PROPERTY property{0x11, 2, 3, 0, 0x1, 1, 0};
    frame->SetFrameProperty(&property);
    frame->SetFrameColor(0x22);
    frame->SetFramePropertySecond(4);
    frame->SetFramePassIndex(0);
    state = frame->state();
    EXPECT_EQ(state.property.color, 0x22);
    EXPECT_EQ(state.property.width, 4);
    EXPECT_EQ(state.property.kind, 3);
    EXPECT_EQ(state.property.passIndex, 0);
    EXPECT_EQ(state.property.decorations, 1);

    auto *media = new CRenderTarget;
    frame->SetFPSSource(media);
    frame->SetFPSSource(media);
    EXPECT_EQ(media->refCount(), 2u) << "the same object again changes nothing";
    EXPECT_EQ(frame->fpsSource(), nullptr);
    EXPECT_TRUE(frame->ApplyPending());
    EXPECT_EQ(frame->fpsSource(), media);
    frame->SetFPSSource(nullptr);
    frame->ApplyPending();
    EXPECT_EQ(frame->fpsSource(), nullptr);
    EXPECT_EQ(media->refCount(), 1u);
    frame->SetFPSSource(media);
    frame->ApplyPending();
    frame->Release();
    EXPECT_EQ(media->Release(), 0u);
}

TEST(SceneRenderTarget, GetSizeAnswersTheCurrentSize)
{
    auto *target = new CRenderTarget;
    target->BindCanvas();
    EXPECT_EQ(target->Kind(), CRenderTarget::KindCanvas);
    target->SetSize(1920, 1080);
    int32_t w = -1;
    int32_t h = -1;
    target->GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(target->ApplyPending());
    target->GetSize(&w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    target->SetSpliceMode(2, 3);
    target->SetPreventCrash(1);
    target->ApplyPending();
    EXPECT_EQ(target->current().spliceColumns, 3);
    EXPECT_EQ(target->current().preventCrash, 1);
    target->Release();
}
