#include "model/stage/zcommandargs.h"

#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"

ZCommandArgs &ZCommandArgs::arg(int position, const QVariant &value)
{
    writeArg(position, value);
    return *this;
}

ZCommandArgs &ZCommandArgs::list(int position, const QStringList &values)
{
    QVariantList entries;
    for (const QString &value : values)
        entries.append(value);
    writeListArg(position, entries);
    return *this;
}

QVariant ZCommandArgs::run(bool forward)
{
    ZCMD::ZCommandPtr command = ZCMD::createCommand(m_type, pack());
    if (!command) {
        qWarning("Command %d is not available", m_type);
        return QVariant();
    }
    if (!forward)
        command->setFlags(0);
    return ZCMD::executeCommand(command);
}
