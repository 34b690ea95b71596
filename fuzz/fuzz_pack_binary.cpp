// Data packs in their binary form, with values of every type the reader accepts. A pack that is
// read whole must write a form that reads whole again into a form of the same size (Qt moves some
// values by a last bit as it reads them, such as a radial gradient's focal point).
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
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    bool ok = false;
    const ZDataPack pack = ZDataPack::fromByteArray(bytes, &ok);
    if (!pack.isValid())
        abort();
    if (!ok)
        return 0;
    const QByteArray written = pack.toByteArray();
    bool again = false;
    const ZDataPack back = ZDataPack::fromByteArray(written, &again);
    if (!again || back.toByteArray().size() != written.size())
        abort();
    return 0;
}
