// Data packs in their Base64 form, as peers and pasted texts carry them.
#include "base/core/zdatapack.h"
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
    bool ok = false;
    const ZDataPack pack = ZDataPack::fromBase64(text, &ok);
    if (!pack.isValid())
        abort();
    if (!ok)
        return 0;
    const QString written = pack.toBase64();
    bool again = false;
    const ZDataPack back = ZDataPack::fromBase64(written, &again);
    if (!again || back.toBase64().size() != written.size())
        abort();
    return 0;
}
