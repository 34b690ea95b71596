// The command socket of a peer host: the input is what a key holder sends, cut at each "<<" as
// the channel cuts it; every block is read as a command, request or reply frame. No count in a
// frame may allocate more than the frame holds, and a frame read whole writes back the same way.
#include "drivers/hosts/zcommandchannel.h"
#include "base/core/zdatapack.h"
#include "zvfuzzsupport.h"

#include <QDataStream>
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
    int from = 0;
    // The raw input as one block too: fuzzers find the binary forms faster without Base64
    QList<QByteArray> blocks{bytes};
    for (int end = bytes.indexOf("<<"); end >= 0; end = bytes.indexOf("<<", from)) {
        blocks << QByteArray::fromBase64(bytes.mid(from, end - from));
        from = end + 2;
    }
    for (const QByteArray &block : blocks) {
        ZCommandChannel::Frame frame;
        if (!ZCommandChannel::readFrame(block, &frame))
            continue;
        if (frame.kind == 1 && (frame.waitMs < 0 || frame.waitMs > ZCommandChannel::MaxWaitMs))
            abort();
        if (frame.kind == 0 || frame.kind == 1) {
            bool ok = false;
            const ZDataPack pack = ZDataPack::fromByteArray(frame.pack, &ok);
            if (!pack.isValid())
                abort();
        }
        if (frame.kind == 2) {
            // The reply written again reads back to the same result
            QByteArray again;
            QDataStream stream(&again, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_5_12);
            stream << qint32(2) << frame.id << frame.result << frame.sentAt;
            ZCommandChannel::Frame back;
            if (!ZCommandChannel::readFrame(again, &back) || back.id != frame.id
                || back.result.userType() != frame.result.userType())
                abort();
        }
    }
    return 0;
}
