#pragma once

#include <QList>
#include <QMap>
#include <QVariantList>
#include <functional>
#include <initializer_list>

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zcommandaction.h"
#include "stagecommandmakers.h"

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
    QVariantList screens; // the list at position 3 (AddMonitor's screen GUIDs)
};

// Records the commands of some types that the stages and the monitor set make, as their own
// constructors built them, instead of running them (an optional step runs for each); restores the
// makers when it goes.
class CommandLog
{
public:
    CommandLog(std::initializer_list<int> types)
        : m_types(types), m_made([this](const ZCMD::ZCommandPtr &made) -> ZCMD::ZCommandPtr {
              if (!made || !m_types.contains(made->type()))
                  return made;
              return ZCMD::ZCommandPtr(new Recorded(made->pack().clone(), made->type()));
          })
    {
        ran().clear();
        onRun() = nullptr;
    }
    ~CommandLog() { onRun() = nullptr; }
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
            command.screens = readListArg(3);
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
    QList<int> m_types;
    MadeCommands m_made;
};

} // namespace stagetest
