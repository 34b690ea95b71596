// Stored warp and blend streams: the input is a monitor record's "deformation" or "merge" text or
// a ".map" file's word. Both readers take it; what they accept is written again and read back.
#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagewarp.h"
#include "model/stage/zdeformergemanager.h"
#include "zvfuzzsupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZvFuzz::quietLogs();
    ZvFuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    if (const std::shared_ptr<CImageWarp> warp = ZDeforMergeManager::createDeforByStream(text)) {
        const QString written = ZDeforMergeManager::deforStreamOf(warp.get());
        const std::shared_ptr<CImageWarp> back = ZDeforMergeManager::createDeforByStream(written);
        if (!back || back->GetWarpType() != warp->GetWarpType())
            abort();
    }
    ZDeforMergeManager *manager = DeforMergeManagerGetter();
    if (const std::shared_ptr<CColorAdjust> blend = manager->createMergeByStream(text, nullptr)) {
        int w = 0, h = 0;
        blend->GetImageSize(&w, &h);
        if (w < 2 || h < 2 || w > 16384 || h > 16384 || !blend->GetAlphaMap())
            abort();
        const QString written = ZDeforMergeManager::mergeStreamOf(blend.get());
        const std::shared_ptr<CColorAdjust> back = manager->createMergeByStream(written, nullptr);
        if (!back || back->RegionCount() != blend->RegionCount())
            abort();
    }
    return 0;
}
