#pragma once

#include <QObject>

#include "zglobal.h"
#include "zinstance.h"

class IZetaFunc;

// The Zeta device manager: holds the device library's function object for the whole process.
class ZV_EXPORT ZetaManager : public QObject, public Instance<ZetaManager>
{
    Q_OBJECT
    friend class Instance<ZetaManager>;

public:
    ~ZetaManager() override;
    // The device function object; null when the device library gave none.
    IZetaFunc *zetaFunc() const { return m_func; }

private:
    ZetaManager();

    IZetaFunc *m_func = nullptr;
};
