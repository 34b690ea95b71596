#pragma once

#include <QList>
#include <QMap>
#include <QVariantList>
#include <functional>
#include <initializer_list>

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zcommandaction.h"
#include "base/core/zcommandfactory.h"

namespace stagetest {

// One command as it reached the command layer: its type and its first arguments.
struct RanCommand
{
    int type;
    QString guid;      // position 0 as text
    QVariant first;    // position 0
    QVariant second;   // position 1
    QVariant flag;     // position 2
    bool hasFlag = false;
    QString recordName; // the record at position 1, when there is one
    QVariantList list;  // the list at position 0, when there is one
};

// Records the commands of some types instead of running them (an optional step runs for each);
// restores the registered factories.
class CommandLog
{
public:
    CommandLog(std::initializer_list<int> types)
    {
        for (int type : types) {
            m_saved.insert(type, ZCMD::commandFactories().value(type));
            ZCMD::commandFactories().insert(type, [type](const ZDataPack &pack) -> ZCMD::ZCommandPtr {
                return ZCMD::ZCommandPtr(new Recorded(pack, type));
            });
        }
        ran().clear();
        onRun() = nullptr;
    }
    ~CommandLog()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                ZCMD::commandFactories().insert(it.key(), it.value());
            else
                ZCMD::commandFactories().remove(it.key());
        }
        onRun() = nullptr;
    }
    static QList<RanCommand> &ran()
    {
        static QList<RanCommand> commands;
        return commands;
    }
    static std::function<void(const RanCommand &)> &onRun()
    {
        static std::function<void(const RanCommand &)> step;
        return step;
    }
    QList<int> types() const
    {
        QList<int> types;
        for (const RanCommand &command : ran())
            types << command.type;
        return types;
    }

private:
    class Recorded : public ZCMD::ZCommandAction
    {
    public:
        Recorded(const ZDataPack &pack, int type) : ZCMD::ZCommandAction(pack), m_type(type) {}
        int type() const override { return m_type; }
        void redo() override
        {
            RanCommand command;
            command.type = m_type;
            command.first = readArg(0);
            command.guid = command.first.toString();
            command.second = readArg(1);
            command.hasFlag = hasArg(2);
            command.flag = readArg(2);
            command.list = readListArg(0);
            if (readRecordArg(1).isValid()) {
                st_MonitorInfoStru record;
                record.unpack(readRecordArg(1));
                command.recordName = record.name;
            }
            ran().append(command);
            if (onRun())
                onRun()(command);
        }

    private:
        int m_type;
    };
    QMap<int, ZCMD::CommandFactory> m_saved;
};

} // namespace stagetest
