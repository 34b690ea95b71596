// Warp state blobs: the input is a blob as a project's monitor record, a ".map" file or a peer
// hands it over. Every kind's restoring constructor reads it; each object then writes its own
// blob, which the projection and linear kinds read back.
#include "meshfold/cimagebarrelwarp.h"
#include "meshfold/cimagecomplexwarp.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimagenonewarp.h"
#include "meshfold/cimageprojectionwarp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
// The kinds with weight tables spend a fraction of a second per object under the sanitizers; their
// own blob is read back only by the light kinds
template <typename Warp>
void restoreAndWrite(std::vector<unsigned char> bytes, bool readBack = true)
{
    Warp warp(int(bytes.size()), bytes.data());
    int size = 0;
    unsigned char *blob = nullptr;
    warp.OutputStorageBulk(&size, &blob);
    if (!blob || size < 113)
        abort();
    if (!readBack)
        return;
    std::vector<unsigned char> again(blob, blob + size);
    Warp copy(int(again.size()), again.data());
    copy.ChangeRange(320, 200);
}
} // namespace

// A refused blob falls back to a 1920 x 1080 window: these keep that window's weight tables, as
// the program's own living warps would, so each refusal does not build them afresh
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static CImageBarrelWarp barrel(1920, 1080, 1.77f);
    static CImageComplexWarp complex(1920, 1080, 1.77f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::vector<unsigned char> bytes(data, data + size);
    CImageWarp::CheckStorageBulk(int(size), bytes.data());
    restoreAndWrite<CImageNoneWarp>(bytes);
    restoreAndWrite<CImageProjectionWarp>(bytes);
    restoreAndWrite<CImageLinearWarp>(bytes);
    restoreAndWrite<CImageComplexWarp>(bytes, false);
    restoreAndWrite<CImageBarrelWarp>(bytes, false);
    return 0;
}
