#include "zaboutdialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZAboutDialog::ZAboutDialog(const QString &version, QWidget *parent)
    : ZDialogContentBase(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(30, 24, 30, 20);
    auto *name = new QLabel(QCoreApplication::applicationName(), this);
    name->setObjectName(QStringLiteral("label_product"));
    name->setStyleSheet(QStringLiteral("font-size:18px;"));
    auto *versionLabel = new QLabel(tr("版本：") + version, this);
    versionLabel->setObjectName(QStringLiteral("label_version"));
    auto *confirm = new QPushButton(tr("确定"), this);
    confirm->setObjectName(QStringLiteral("btnConfirm"));
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addWidget(versionLabel, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(confirm, 0, Qt::AlignHCenter);
    connect(confirm, &QPushButton::clicked, this, [this] { done(ZFrameDialog::Ok); });
    setFixedSize(360, 160);
}
