// The group handshake's hello line and the peer record it carries: the input is one line as a
// stranger on the group port sends it (the raw input is also read as a record).
#include "apps/launcher/zgrouphandshake.h"
#include "base/core/znetdata.h"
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
    ZGroupHandshake::Hello hello;
    const QString refused = ZGroupHandshake::parseHello(bytes.left(ZGroupHandshake::MaxLine), &hello);
    QList<QByteArray> records{bytes};
    if (refused.isEmpty()) {
        if (hello.kind < ZGroupHandshake::Command || hello.kind > ZGroupHandshake::Transfer || hello.nonce.size() != 16)
            abort();
        records << hello.record;
    }
    for (const QByteArray &record : records) {
        ZNetData peer;
        if (!ZGroupHandshake::parseRecord(record, &peer))
            continue;
        // A record read whole writes a record that reads whole again, naming the same host
        ZNetData back;
        if (!ZGroupHandshake::parseRecord(ZGroupHandshake::recordBytes(peer), &back) || back.toString() != peer.toString())
            abort();
    }
    return 0;
}
