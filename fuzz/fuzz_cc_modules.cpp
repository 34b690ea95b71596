// The central-control module list: the input is the stored or imported "ModuleList" JSON text.
// Whatever is read writes a list that reads back into the same list.
#include "drivers/devices/zcctrlsplicermodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"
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
    const QJsonObject input =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size))).object();
    const QList<ModulePtr> modules = ZCentralControlManager::readModuleList(input);
    const QJsonObject written = ZCentralControlManager::writeModuleList(modules);
    const QJsonObject again = ZCentralControlManager::writeModuleList(ZCentralControlManager::readModuleList(written));
    if (written != again)
        abort();
    // Every element also through the module classes' own readers
    for (const QJsonValue &value : input.value(QStringLiteral("ModuleList")).toArray()) {
        CentralControl::ZCCtrlCommonModule common(value.toObject(), 0);
        CentralControl::ZCCtrlSplicerModule splicer(value.toObject());
        if (common.toJson().value(QStringLiteral("guid")).toString().isEmpty())
            abort();
        st_CommandSendStru command;
        command.commandText = QStringLiteral("#param1");
        splicer.matchesCommand(command);
    }
    return 0;
}
