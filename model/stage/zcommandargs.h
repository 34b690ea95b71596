#pragma once

#include <QStringList>
#include <QVariant>

#include "base/core/zcommandaction.h"

// The argument pack of a command of another layer, written position by position and run through
// the command factory, so that callers here need not know the command's class. Main thread.
class ZV_EXPORT ZCommandArgs : public ZCMD::ZCommandAction
{
public:
    explicit ZCommandArgs(int type) : m_type(type) {}
    int type() const override { return m_type; }
    void redo() override {}

    ZCommandArgs &arg(int position, const QVariant &value);
    ZCommandArgs &list(int position, const QStringList &values);
    // The child pack a record writes itself into.
    ZDataPack record(int position) { return writeRecordArg(position); }

    // Builds the registered command from the pack and runs it; with forward false its flag word
    // is 0 (not sent to other hosts). The command's result; invalid (and a log line) when no
    // command of the type is registered.
    QVariant run(bool forward);

private:
    int m_type;
};
