#pragma once

#include <QList>

#include "base/core/zcommandbase.h"

namespace ZCMD {

// An ordered list of commands run as one.
class ZV_EXPORT ZCommandArray : public ZCommandBase
{
public:
    ZCommandArray();

    // Every sub-command's redo in list order.
    void redo() override;
    // Every sub-command's undo in reverse order.
    void undo() override;
    int type() const override { return -2; }
    // Same type and name, as many sub-commands, each the same as its counterpart.
    bool isSame(const ZCommandBase &other) const override;

    QList<ZCommandPtr> &commands() { return m_commands; }
    const QList<ZCommandPtr> &commands() const { return m_commands; }

private:
    QList<ZCommandPtr> m_commands;
};

} // namespace ZCMD
