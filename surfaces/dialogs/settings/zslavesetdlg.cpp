#include "surfaces/dialogs/settings/zslavesetdlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "platform/zconfig/zconfiger.h"

ZSlaveSetDlg::ZSlaveSetDlg()
    : m_mode(new QComboBox(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("预案执行:"), this));
    row->addWidget(m_mode);
    m_mode->setObjectName(QStringLiteral("comboBox_sysnPrePlan"));
    m_mode->setFixedSize(252, 21);
    m_mode->addItems({tr("按序号同步"), tr("按名称同步")});
    const int stored = ZConfiger::instance()->getConfigInt(QStringLiteral("PrePlanSysnMode"));
    m_mode->setCurrentIndex(stored == 1 ? 1 : 0);
    setFixedSize(318, 28);
}

void ZSlaveSetDlg::getParam(void *result)
{
    auto *map = static_cast<QVariantMap *>(result);
    if (map && m_mode->currentIndex() != ZConfiger::instance()->getConfigInt(QStringLiteral("PrePlanSysnMode")))
        map->insert(QStringLiteral("PrePlanSysnMode"), m_mode->currentIndex());
}
