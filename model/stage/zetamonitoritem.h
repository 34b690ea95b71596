#pragma once

#include <QSharedPointer>

#include "model/stage/st_zetamonitorinfostru.h"
#include "model/stage/zscreenitem.h"

// A screen bound to an output port of a Zeta device. Its record is a Zeta record, shared with
// the base item, so everything the screen does works on it. Main thread.
class ZV_EXPORT ZetaMonitorItem : public ZScreenItem
{
    Q_OBJECT

public:
    // A Zeta record whose guid is id, transform 0, card and port 0.
    explicit ZetaMonitorItem(const QString &id, QObject *parent = nullptr);
    ~ZetaMonitorItem() override;

    // Stores the card and the port in the record.
    virtual void bindZetaOutput(int card, int port);
    QSharedPointer<st_ZetaMonitorInfoStru> getZetaMonitorInfoPtr() const { return m_zetaInfo; }

private:
    QSharedPointer<st_ZetaMonitorInfoStru> m_zetaInfo;
};
