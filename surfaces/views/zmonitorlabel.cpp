#include "surfaces/views/zmonitorlabel.h"

#include <QImage>

#include "model/stage/st_monitoredititem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

ZMonitorLabel::ZMonitorLabel(QWidget *parent, int screenFlag) : ZClickedLabel(parent), m_screenFlag(screenFlag)
{
    setIndent(25);
    m_deleteButton = new ZUILIB::ZToolButton(this);
    ZUILIB::setButtonImageFile(m_deleteButton,
                               QStringLiteral(":/monitoredit/Resources/monitoredit/btn_deleteping_dis_nor_hot_pre.png"));
    m_deleteButton->setToolTip(screenFlag ? tr("删除屏幕") : tr("删除显示口"));
    m_visibleButton = new ZUILIB::ZToolButton(this);
    ZUILIB::setIndicatorImages(
        m_visibleButton, QImage(QStringLiteral(":/monitoredit/Resources/monitoredit/btn_kejian2_dis_nor_hot_press.png")),
        QImage(QStringLiteral(":/monitoredit/Resources/monitoredit/btn_kejian_dis_nor_hot_press.png")));
    m_visibleButton->setCheckable(true);
    m_visibleButton->setToolTip(tr("显示口可视状态按钮"));
    m_visibleButton->setVisible(screenFlag == 0);
    connect(m_deleteButton, &QAbstractButton::clicked, this, [this] { emit deleteSignal(); });
    connect(m_visibleButton, &QAbstractButton::clicked, this, &ZMonitorLabel::onEnabled);
}

void ZMonitorLabel::setVisibleChecked(bool checked)
{
    const bool blocked = m_visibleButton->blockSignals(true);
    m_visibleButton->setChecked(checked);
    m_visibleButton->blockSignals(blocked);
    m_visibleButton->update();
}

bool ZMonitorLabel::isVisibleChecked() const
{
    return m_visibleButton->isChecked();
}

void ZMonitorLabel::onEnabled()
{
    if (!m_item)
        return;
    const bool checked = m_visibleButton->isChecked();
    m_item->info.bClosed = !checked;
    m_visibleButton->setToolTip(checked ? tr("显示口可视") : tr("显示口不可视"));
    emit enabledChangedSignal();
}

void ZMonitorLabel::resizeEvent(QResizeEvent *event)
{
    ZClickedLabel::resizeEvent(event);
    m_deleteButton->setGeometry(width() - 30, (height() - 16) / 2, 14, 14);
    m_visibleButton->setGeometry(9, (height() - 16) / 2, 16, 16);
}
