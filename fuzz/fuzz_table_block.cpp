// The table clipboard payload "ZORVAN/TABLE-COPY", which any program may put on the clipboard. A
// block read whole writes bytes that read back the same (a block holding a hash: the same cells,
// roles and types, the hash's order being its own), and keeps only spans inside the block.
#include "kinds/items/table/ztabledata.h"
#include "zvfuzzsupport.h"

#include <cstdlib>

namespace {

bool holdsHash(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QVariantHash:
        return true;
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList()) {
            if (holdsHash(item))
                return true;
        }
        return false;
    case QMetaType::QVariantMap:
        for (const QVariant &item : value.toMap()) {
            if (holdsHash(item))
                return true;
        }
        return false;
    default:
        return false;
    }
}

bool tableBlockHoldsHash(const ZTableBlock &block)
{
    for (const auto &row : block.rows) {
        for (const auto &roles : row) {
            for (const QVariant &value : roles) {
                if (holdsHash(value))
                    return true;
            }
        }
    }
    return false;
}

bool sameShape(const ZTableBlock &a, const ZTableBlock &b)
{
    if (a.rows.size() != b.rows.size() || a.spans != b.spans)
        return false;
    for (int r = 0; r < a.rows.size(); ++r) {
        if (a.rows[r].size() != b.rows[r].size())
            return false;
        for (int c = 0; c < a.rows[r].size(); ++c) {
            const auto &x = a.rows[r][c];
            const auto &y = b.rows[r][c];
            if (x.keys() != y.keys())
                return false;
            for (auto it = x.constBegin(); it != x.constEnd(); ++it) {
                if (it.value().userType() != y.value(it.key()).userType())
                    return false;
            }
        }
    }
    return true;
}

} // namespace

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
    if (!ZTableBlock::fromBytes(written, again))
        abort();
    // A hash has no order of its own: a block holding one reads back to the same cells, roles and
    // types, every other block to the same bytes
    if (tableBlockHoldsHash(block)) {
        if (!sameShape(block, again))
            abort();
    } else if (again.toBytes() != written) {
        abort();
    }
    return 0;
}
