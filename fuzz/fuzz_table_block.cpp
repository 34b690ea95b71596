// The table clipboard payload "ZORVAN/TABLE-COPY", which any program may put on the clipboard. A
// block read whole writes bytes that read back the same, and keeps only spans inside the block.
#include "ztabledata.h"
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
    ZTableBlock block;
    if (!ZTableBlock::fromBytes(bytes, block))
        return 0;
    for (const QRect &span : block.spans) {
        if (span.left() < 0 || span.top() < 0 || span.bottom() >= block.rows.size() || span.right() >= block.columnCount())
            abort();
    }
    const QByteArray written = block.toBytes();
    ZTableBlock again;
    if (!ZTableBlock::fromBytes(written, again) || again.toBytes() != written)
        abort();
    return 0;
}
