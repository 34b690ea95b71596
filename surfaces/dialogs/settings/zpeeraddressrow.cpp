#include "surfaces/dialogs/settings/zpeeraddressrow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QValidator>

#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/common/znetlog.h"
#include "drivers/hosts/zsdnetwork.h"

ZPeerAddressRow::ZPeerAddressRow(int relationship, const QString &label, const QSize &boxSize, QWidget *parent)
    : QWidget(parent)
    , m_relationship(relationship)
    , m_label(new QLabel(label, this))
    , m_box(new QLineEdit(this))
    , m_find(new QPushButton(tr("发现"), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addWidget(m_box);
    row->addWidget(m_find);
    m_box->setObjectName(QStringLiteral("lineEdit_ip"));
    m_box->setFixedSize(boxSize);
    m_find->setObjectName(QStringLiteral("btnFindDevice"));
    m_find->setFixedSize(72, boxSize.height());
    m_box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)")),
        m_box));
    connect(m_find, &QPushButton::clicked, this, &ZPeerAddressRow::onFindClicked);
    connect(m_box, &QLineEdit::textChanged, this, &ZPeerAddressRow::rebuildConnections);
    ZSDNetwork *network = ZSDNetwork::instance();
    const QStringList stored = network->configuredConnections(relationship);
    if (!stored.isEmpty())
        m_box->setText(network->nodeData(stored.first()).address.toString());
    rebuildConnections();
}

bool ZPeerAddressRow::isComplete() const
{
    if (m_box->text().isEmpty())
        return true;
    QString text = m_box->text();
    int pos = 0;
    return m_box->validator() && m_box->validator()->validate(text, pos) == QValidator::Acceptable;
}

void ZPeerAddressRow::rebuildConnections()
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isValid())
        return;
    if (m_box->text().isEmpty())
        m_connections.clear();
    else if (isComplete())
        m_connections = QStringList{m_box->text() + QLatin1Char(':') + network->ownData().program};
}

bool ZPeerAddressRow::applyConnections() const
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isValid())
        return false;
    if (!isComplete()) {
        zNetLog(QStringLiteral("对端地址 %1 不完整：关系 %2 的连接保持不变").arg(m_box->text()).arg(m_relationship));
        return false;
    }
    network->setConnections(m_relationship, m_connections);
    return true;
}

void ZPeerAddressRow::onFindClicked()
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isValid())
        return;
    auto *page = new ZDeviceSelectionWidget(m_relationship, false);
    page->refreshDeviceList();
    ZFrameDialog dialog(tr("发现设备"), page, ZFrameDialog::Ok | ZFrameDialog::Cancel, QApplication::activeWindow());
    dialog.updateButtonMask(ZFrameDialog::Ok);
    // The frame runs over the active window: this row is what it writes to
    if (execFrameFor(dialog, this) != ZFrameDialog::Ok)
        return;
    const QString name = page->selectedAddress();
    m_box->setText(name.isEmpty() ? QString() : network->nodeData(name).address.toString());
}
