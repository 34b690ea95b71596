#include "surfaces/dialogs/editors/table/zselectsheetdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

ZSelectSheetDlg::ZSelectSheetDlg(int sheets, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZSelectSheetDlg"));
    setWindowTitle(QStringLiteral("ZSelectSheetDlg"));
    resize(212, 125);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    m_spin = new QSpinBox(this);
    m_spin->setObjectName(QStringLiteral("spinBox"));
    m_spin->setRange(1, 100);
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("pushButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(m_spin);
    row->addWidget(ok);
    layout->addLayout(row);
    m_label->setText(tr("Excel文档有") + QString::number(sheets) + tr("页,选择导入的页数!"));
    m_spin->setMaximum(qMax(1, sheets));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

int ZSelectSheetDlg::sheetNumber() const
{
    return m_spin->value();
}
