#include "surfaces/views/zmonitorcustomsplitwidget.h"

#include <QLabel>
#include <QSpinBox>

ZMonitorCustomSplitWidget::ZMonitorCustomSplitWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZMonitorCustomSplitWidget"));
    resize(321, 97);
    setWindowTitle(QStringLiteral("ZMonitorCustomSplitWidget"));
    auto makeLabel = [this](const QString &text, int y) {
        auto *label = new QLabel(text, this);
        label->setGeometry(-3, y, 21, 22);
        label->setMinimumHeight(22);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    makeLabel(tr("行:"), 0);
    makeLabel(tr("列:"), 37);
    m_rows = new QSpinBox(this);
    m_rows->setObjectName(QStringLiteral("spinBox_row"));
    m_rows->setGeometry(24, 0, 252, 22);
    m_rows->setMinimum(1);
    m_columns = new QSpinBox(this);
    m_columns->setObjectName(QStringLiteral("spinBox_col"));
    m_columns->setGeometry(24, 37, 252, 22);
    m_columns->setMinimum(1);
    auto *note = new QLabel(tr("屏幕过多会影响渲染性能"), this);
    note->setGeometry(0, 75, 311, 20);
    note->setStyleSheet(QStringLiteral(
        "width: 161px;\nheight: 12px;\nfont: 25 14px \"Microsoft YaHei\";\ncolor: #999999;"));
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int ZMonitorCustomSplitWidget::rows() const
{
    return m_rows->value();
}

int ZMonitorCustomSplitWidget::columns() const
{
    return m_columns->value();
}
