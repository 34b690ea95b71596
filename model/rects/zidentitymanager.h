#pragma once

#include <QMap>
#include <QMutex>

#include "base/core/zinstance.h"

// Process-wide counters of object ids per kind (kinds 0 to 6 start at 0). Render rectangles draw
// kind 5. Any thread.
class ZV_EXPORT ZIdentityManager : public Instance<ZIdentityManager>
{
    friend class Instance<ZIdentityManager>;

public:
    enum Kind { RenderRect = 5 };

    // The kind's counter plus one, stored as its new value.
    int nextId(int kind);

private:
    ZIdentityManager();

    QMap<int, int> m_last;
    QMutex m_mutex;
};
