#include "surfaces/dialogs/settings/zpushstreamdlg.h"
#include "surfaces/dialogs/settings/zsurfacesdialogsinit.h"
#include "model/stage/imonitorfeeddialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "model/stage/st_pushstreamstru.h"
#include "base/toolkit/uilib/zcheckboxlooks.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace zpushstreamdlg {
const int kRates[] = {256, 512, 1024, 2048, 3072, 4096, 6144};
} // namespace zpushstreamdlg

ZPushStreamDlg::ZPushStreamDlg(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_none(tr("无"))
{
    setFixedSize(321, 196);
    auto *form = new QFormLayout(this);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("lineEdit_pushAddress"));
    m_address->installEventFilter(this);
    m_monitor = new QComboBox(this);
    m_monitor->setObjectName(QStringLiteral("cmbPushObj"));
    m_resolution = new QComboBox(this);
    m_resolution->setObjectName(QStringLiteral("cmbResolution"));
    m_fps = new QComboBox(this);
    m_fps->setObjectName(QStringLiteral("cmbFps"));
    m_rate = new QComboBox(this);
    m_rate->setObjectName(QStringLiteral("cmbVideoRate"));
    m_switch = new QCheckBox(this);
    m_switch->setObjectName(QStringLiteral("checkBox"));
    ZUILIB::setSwitchLook(m_switch);
    form->addRow(tr("平台地址:"), m_address);
    form->addRow(tr("推送对象:"), m_monitor);
    form->addRow(tr("分辨率:"), m_resolution);
    form->addRow(tr("帧率:"), m_fps);
    form->addRow(tr("码率:"), m_rate);
    form->addRow(tr("推流开关:"), m_switch);
    auto *note = new QLabel(tr("请确保地址正确, 网络正常, 防火墙不会阻止连接"), this);
    note->setStyleSheet(QStringLiteral("color: rgb(99, 99, 99);"));
    form->addRow(note);
}

ZPushStreamDlg::~ZPushStreamDlg() = default;

void ZPushStreamDlg::setParam(void *param)
{
    const auto *record = static_cast<const st_PushStreamStru *>(param);
    m_monitor->clear();
    m_resolution->clear();
    m_fps->clear();
    m_rate->clear();
    m_monitor->addItem(m_none);
    for (ZMonitorItem *monitor : MonitorManagerGetter()->monitorList())
        m_monitor->addItem(monitor->getInfo().name);
    m_resolution->addItems({QStringLiteral("640*360"), QStringLiteral("720*480"), QStringLiteral("1024*576"),
                            QStringLiteral("1280*720"), QStringLiteral("1920*1080")});
    m_fps->addItems({QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")});
    m_rate->addItems({QStringLiteral("256KB"), QStringLiteral("512KB"), QStringLiteral("1MB"), QStringLiteral("2MB"),
                      QStringLiteral("3MB"), QStringLiteral("4MB"), QStringLiteral("6MB")});
    if (!record)
        return;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (auto *monitor = registry ? dynamic_cast<ZMonitorItem *>(registry->find(record->monitor)) : nullptr)
        m_monitor->setCurrentIndex(qMax(0, m_monitor->findText(monitor->getInfo().name, Qt::MatchFixedString)));
    m_storedAddress = record->address;
    m_addressShown = m_address->hasFocus();
    m_address->setText(m_addressShown ? record->address : st_PushStreamStru::maskedAddress(record->address));
    m_resolution->setCurrentIndex(qMax(0, m_resolution->findText(record->resolution, Qt::MatchFixedString)));
    m_fps->setCurrentIndex(qMax(0, m_fps->findText(QString::number(record->fps), Qt::MatchFixedString)));
    int rateIndex = 0;
    for (int i = 0; i < int(std::size(zpushstreamdlg::kRates)); ++i) {
        if (zpushstreamdlg::kRates[i] == record->videoRate)
            rateIndex = i;
    }
    m_rate->setCurrentIndex(rateIndex);
    m_switch->setChecked(record->enable);
}

bool ZPushStreamDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_address && event->type() == QEvent::FocusIn && !m_addressShown) {
        m_addressShown = true;
        m_address->setText(m_storedAddress);
    }
    return ZDialogContentBase::eventFilter(watched, event);
}

bool ZPushStreamDlg::onOk()
{
    const QString address = m_addressShown ? m_address->text() : m_storedAddress;
    if (st_PushStreamStru::acceptableAddress(address))
        return true;
    ZTipDlg::warning(this, tr("直播推流-rtmp"), tr("推流地址必须以rtmp://或rtmps://开头"), ZFrameDialog::Ok);
    return false;
}

void ZPushStreamDlg::getParam(void *result)
{
    auto *record = static_cast<st_PushStreamStru *>(result);
    if (!record)
        return;
    record->address = m_addressShown ? m_address->text() : m_storedAddress;
    record->monitor = QStringLiteral("{nullptr_guid}");
    const QString chosen = m_monitor->currentText();
    if (chosen != m_none) {
        for (ZMonitorItem *monitor : MonitorManagerGetter()->monitorList()) {
            if (monitor->getInfo().name == chosen)
                record->monitor = monitor->guid();
        }
    }
    record->resolution = m_resolution->currentText();
    record->fps = m_fps->currentText().toInt();
    const int index = m_rate->currentIndex();
    record->videoRate = zpushstreamdlg::kRates[qBound(0, index, int(std::size(zpushstreamdlg::kRates)) - 1)];
    record->enable = m_switch->isChecked();
}

void installPushStreamForm()
{
    // The monitor manager's push stream dialog shows this body.
    installPushStreamFormMaker([]() -> ZDialogContentBase * { return new ZPushStreamDlg; });
}
