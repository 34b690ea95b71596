// OSC datagrams as any sender on the OSC port sends them: decoded in place, at most the bounded
// number of arguments, and a decoded message survives its compact form unchanged.
#include "drivers/external/osc/oscmessage.h"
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
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    OscMessage message;
    if (OscMessage::kindOf(datagram) != OscMessage::Message || !message.decode(datagram))
        return 0;
    if (message.arguments.size() > OscMessage::kMaxArguments || !message.address.startsWith(QLatin1Char('/')))
        abort();
    const OscMessage back = OscMessage::fromByteArray(message.toByteArray());
    if (back.address != message.address || back.arguments.size() != message.arguments.size())
        abort();
    for (int i = 0; i < back.arguments.size(); ++i) {
        if (back.arguments.at(i).type != message.arguments.at(i).type)
            abort();
    }
    return 0;
}
