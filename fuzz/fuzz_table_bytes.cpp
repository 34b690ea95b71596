// The table bytes (table files, the table item's stored bytes, undo snapshots). A table that is
// read whole writes bytes that read back to the same bytes, and its picture stays bounded.
#include "kinds/items/table/ztabledata.h"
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
    const ZTableData table = ZTableData::fromBytes(bytes, &ok);
    if (!ok)
        return 0;
    const QByteArray written = table.toBytes();
    bool again = false;
    if (ZTableData::fromBytes(written, &again).toBytes() != written || !again)
        abort();
    // Small tables are drawn too: the sides stay within bounds
    if (qint64(table.rowCount) * table.columnCount <= 4000) {
        const QImage picture = table.render();
        if (picture.width() > ZTableData::MaxImageSide || picture.height() > ZTableData::MaxImageSide)
            abort();
    }
    return 0;
}
