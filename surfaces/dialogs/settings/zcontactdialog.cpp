#include "surfaces/dialogs/settings/zcontactdialog.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>

#include "surfaces/dialogs/settings/zwebaddresspage.h"

ZContactDialog::ZContactDialog(QWidget *parent)
    : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZContactDialog"));
    setStyleSheet(QStringLiteral("QLabel{color:#ffffff;}"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(30, 30, 30, 30);
    const auto row = [this, grid](int at, const QString &title, const char *name) {
        grid->addWidget(new QLabel(title, this), at, 0, Qt::AlignLeft | Qt::AlignTop);
        auto *value = new QLabel(this);
        value->setObjectName(QLatin1String(name));
        value->setWordWrap(true);
        grid->addWidget(value, at, 1, Qt::AlignLeft | Qt::AlignTop);
        return value;
    };
    row(0, tr("服务热线："), "label_2");
    m_site = row(1, tr("公司网址："), "label_3");
    QFont siteFont = m_site->font();
    siteFont.setPointSize(12);
    m_site->setFont(siteFont);
    showHelpWebSite(m_site, true);
    row(2, tr("微信号   ："), "label_5");
    // No supplier picture ships with this build: the place stays empty
    auto *code = new QLabel(this);
    code->setObjectName(QStringLiteral("label_barCode"));
    code->setFixedSize(150, 150);
    grid->addWidget(code, 3, 0, 1, 2, Qt::AlignHCenter);
    grid->setRowStretch(4, 1);
    setFixedSize(360, 383);
}
