#include "surfaces/dialogs/settings/zhostsetdlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "base/core/zfileinimanager.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/dialogs/settings/zpeeraddressrow.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/shell/widgets/zsettingcheckbox.h"
#include "base/toolkit/uilib/ztoolbutton.h"

ZHostSetDlg::ZHostSetDlg(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_standby(new ZPeerAddressRow(4, tr("备端IP:"), QSize(252, 21), this))
    , m_autoConnect(makeSettingCheckBox(QStringLiteral("checkBox_autoConnect"), tr("启动程序时自动连接从端"), this))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_standby, 0, 0, 1, 2);
    auto *linkage = new QLabel(tr("预案联动:"), this);
    auto *slaves = new QPushButton(tr("从端管理"), this);
    slaves->setObjectName(QStringLiteral("pushButton_Custom"));
    grid->addWidget(linkage, 1, 0);
    grid->addWidget(slaves, 1, 1, Qt::AlignLeft);
    grid->addWidget(m_autoConnect, 2, 0, 1, 2);
    if (ZFileIniManager::getValue(QStringLiteral("Language")).toString() == QLatin1String("ru")) {
        m_standby->label()->setFixedWidth(180);
        linkage->setFixedWidth(150);
    }
    connect(slaves, &QPushButton::clicked, this, &ZHostSetDlg::onFindCustomDevice);
    m_autoConnect->setChecked(ZConfiger::instance()->getConfigBool(QStringLiteral("0SlaveAutoConnect")));
    m_slaves = ZSDNetwork::instance()->configuredConnections(8);
    setFixedSize(395, 130);
}

void ZHostSetDlg::onFindCustomDevice()
{
    if (!ZSDNetwork::instance()->isValid())
        return;
    auto *page = new ZDeviceSelectionWidget(8, true);
    page->refreshDeviceList();
    ZFrameDialog dialog(tr("从端管理"), page, ZFrameDialog::Ok | ZFrameDialog::Cancel, QApplication::activeWindow());
    dialog.updateButtonMask(ZFrameDialog::Ok);
    // The frame runs over the active window: this page is what it writes to
    if (execFrameFor(dialog, this) == ZFrameDialog::Ok)
        m_slaves = page->checkedNames();
}

void ZHostSetDlg::getParam(void *result)
{
    auto *map = static_cast<QVariantMap *>(result);
    const bool autoConnect = m_autoConnect->isChecked();
    if (map && autoConnect != ZConfiger::instance()->getConfigBool(QStringLiteral("0SlaveAutoConnect")))
        map->insert(QStringLiteral("0SlaveAutoConnect"), autoConnect);
    ZSDNetwork *network = ZSDNetwork::instance();
    if (network->isValid()) {
        m_standby->applyConnections();
        network->setConnections(8, m_slaves);
    }
}
