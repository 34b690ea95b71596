#include "zlinkagedevicewidget.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "zcomdevmanager.h"
#include "zdevlog.h"
#include "zfileinimanager.h"

ZLinkageDeviceWidget::ZLinkageDeviceWidget(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_modes(new QComboBox)
    , m_set(new QPushButton(tr("设置模式")))
{
    setObjectName(QStringLiteral("ZLinkageDeviceWidget"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    outer->addWidget(frame);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(new QLabel(tr("用户模式："), frame));
    m_modes->setObjectName(QStringLiteral("comboBox"));
    m_modes->setFixedHeight(22);
    for (int mode = 1; mode <= 32; ++mode)
        m_modes->addItem(tr("用户设置 %1").arg(mode));
    row->addWidget(m_modes, 1);
    m_set->setObjectName(QStringLiteral("pushButton"));
    m_set->setFixedHeight(22);
    row->addWidget(m_set);
    setFixedSize(369, 51);
    // Outside 1 to 32 (or missing) no mode is chosen
    const int stored = ZFileIniManager::getValue(QStringLiteral("usermode"), 0).toInt();
    m_modes->setCurrentIndex(stored >= 1 && stored <= 32 ? stored - 1 : -1);
    connect(m_set, &QPushButton::clicked, this, &ZLinkageDeviceWidget::setMode);
}

void ZLinkageDeviceWidget::setMode()
{
    const int index = m_modes->currentIndex();
    if (index < 0)
        return;
    if (!ZComDevManager::instance()->setSplicerMode(index))
        zDevLog(QStringLiteral("没有可设置模式的拼接器"));
}
