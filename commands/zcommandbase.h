#pragma once

#include <QVariant>

#include "zglobal.h"

namespace ZCMD {

// A show operation run through the command manager.
class ZV_EXPORT ZCommandBase
{
public:
    virtual ~ZCommandBase();

    int id() const { return m_id; }
    // Flag word; 0 = not forwarded to any other host.
    int flags() const { return m_flags; }
    void setFlags(int flags) { m_flags = flags; }

    // Whether the command may run now.
    virtual bool test() { return true; }
    virtual QVariant redo() = 0;
    virtual void undo() {}

protected:
    explicit ZCommandBase(int id);

private:
    int m_id = 0;
    int m_flags = -1;
};

} // namespace ZCMD
