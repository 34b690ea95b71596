// Remote-control messages as a tablet (or anyone on the tablet port) sends them: the request
// reader takes only JSON objects with a name, and a request read once reads the same again from
// its own text.
#include "drivers/remote/zremotejson.h"
#include "zvfuzzsupport.h"

#include <QJsonDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZvFuzz::quietLogs();
    ZvFuzz::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    zremote::Request request;
    if (!zremote::readRequest(text, &request))
        return 0;
    if (request.name.isEmpty())
        abort();
    zremote::Request again;
    if (!zremote::readRequest(zremote::toText(request.object), &again) || again.name != request.name
        || again.identification != request.identification)
        abort();
    return 0;
}
