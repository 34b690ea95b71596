#pragma once

#include "base/core/zglobal.h"

#include <QStringList>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class ZPeerAddressRow;
namespace ZUILIB {
class ZToolButton;
}

// The master host's page: the stand-by host's address, the slave hosts and whether to connect to
// them at start-up ("0SlaveAutoConnect"). Connections reach the network only in getParam, that is
// after Ok. GUI thread only.
class ZV_EXPORT ZHostSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZHostSetDlg(QWidget *parent = nullptr);

    ZPeerAddressRow *standbyRow() const { return m_standby; }
    ZUILIB::ZToolButton *autoConnectBox() const { return m_autoConnect; }
    QStringList slaveConnections() const { return m_slaves; }
    // result: the caller's QVariantMap; gets "0SlaveAutoConnect" only when it changed. With a valid
    // network the stand-by (4) and slave (8) connections are set.
    void getParam(void *result) override;

public slots:
    // The slave hosts picked from the network become the slave list (used after Ok of this page).
    void onFindCustomDevice();

private:
    ZPeerAddressRow *m_standby;
    ZUILIB::ZToolButton *m_autoConnect;
    QStringList m_slaves;
};
