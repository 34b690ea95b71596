#pragma once

#include "base/core/zglobal.h"

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class ZPeerAddressRow;

// The control host's page: the address of the master it controls. Ok hands the connection to the
// network (relationship 2); nothing is written before Ok. GUI thread only.
class ZV_EXPORT ZControlSetDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZControlSetDlg();

    ZPeerAddressRow *addressRow() const { return m_row; }
    // Sets the controlled connection when the network is valid; true, so the dialog closes.
    bool onOk() override;

private:
    ZPeerAddressRow *m_row;
};
