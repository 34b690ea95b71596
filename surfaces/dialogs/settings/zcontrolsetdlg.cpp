#include "surfaces/dialogs/settings/zcontrolsetdlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "surfaces/dialogs/settings/zpeeraddressrow.h"
#include "drivers/hosts/zsdnetwork.h"

ZControlSetDlg::ZControlSetDlg()
    : m_row(new ZPeerAddressRow(2, tr("受控端 IP："), QSize(252, 22), this))
{
    m_row->setObjectName(QStringLiteral("frame_control"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_row);
    auto *hint = new QLabel(tr("仅支持工作在 \"主端的设备\""), this);
    hint->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    column->addWidget(hint);
    setFixedSize(409, 64);
}

bool ZControlSetDlg::onOk()
{
    m_row->applyConnections();
    return true;
}
