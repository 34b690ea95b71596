#include "zwebaddresspage.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "zconfiger.h"

ZWebAddressPage::ZWebAddressPage(const QString &lead, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_address(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(lead, this));
    column->addWidget(m_address);
    m_address->setObjectName(QStringLiteral("label_address"));
    const QUrl site(ZConfiger::instance()->getConfigString(QStringLiteral("HelpWebSite")), QUrl::StrictMode);
    if (site.isValid() && (site.scheme() == QLatin1String("http") || site.scheme() == QLatin1String("https"))) {
        const QString text = site.toString(QUrl::FullyEncoded);
        m_address->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(text.toHtmlEscaped()));
        m_address->setTextFormat(Qt::RichText);
        m_address->setOpenExternalLinks(true);
    } else {
        m_address->setTextFormat(Qt::PlainText);
        m_address->setText(tr("未设置网址"));
    }
    setFixedSize(360, 70);
}
