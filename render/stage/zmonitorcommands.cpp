#include "zmonitorcommands.h"

#include "zcommandaction.h"
#include "zcommandfactory.h"
#include "zcommandmanager.h"
#include "zmonitoritem.h"

namespace zmonitorcommands {

// Writes a command's arguments into a pack the registered class is built from.
class ArgumentPack : public ZCMD::ZCommandAction
{
public:
    explicit ArgumentPack(int type) : m_type(type) {}
    int type() const override { return m_type; }
    void redo() override {}

    void guid(const QString &id) { writeArg(0, id); }
    void record(const st_MonitorInfoStru &info) { info.pack(writeRecordArg(1)); }
    void flag(int value) { writeArg(2, value); }
    void list(const QStringList &values)
    {
        QVariantList entries;
        for (const QString &value : values)
            entries.append(value);
        writeListArg(0, entries);
    }

    QVariant run(bool forward)
    {
        ZCMD::ZCommandPtr command = ZCMD::createCommand(m_type, pack());
        if (!command) {
            qWarning("Monitor command %d is not available", m_type);
            return QVariant();
        }
        if (!forward)
            command->setFlags(0);
        return ZCMD::executeCommand(command);
    }

private:
    int m_type;
};

} // namespace zmonitorcommands

namespace ZMonitorCommands {

using zmonitorcommands::ArgumentPack;

QVariant runAddMonitorCommand(QString id, st_MonitorInfoStru record, int flag)
{
    ArgumentPack args(AddMonitor);
    args.guid(id);
    args.record(record);
    args.flag(flag);
    return args.run(false);
}

QVariant runAddScreenCommand(QString id, st_MonitorInfoStru record)
{
    ArgumentPack args(AddScreen);
    args.guid(id);
    args.record(record);
    return args.run(false);
}

QVariant runModifyMonitorCommand(QString id, st_MonitorInfoStru record)
{
    ArgumentPack args(Modify);
    args.guid(id);
    args.record(record);
    return args.run(false);
}

QVariant runRemoveMonitorCommand(QString id)
{
    ArgumentPack args(Remove);
    args.guid(id);
    return args.run(false);
}

QVariant runUpdateScreenLayerCommand(QStringList guids)
{
    ArgumentPack args(UpdateScreenLayer);
    args.list(guids);
    return args.run(true);
}

} // namespace ZMonitorCommands

QSet<QString> guidSetOf(const QList<ZMonitorItem *> &items)
{
    QSet<QString> guids;
    for (ZMonitorItem *item : items)
        guids.insert(item->guid());
    return guids;
}
