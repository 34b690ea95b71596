#include "surfaces/dialogs/settings/zwebaddresspage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QUrl>

#include "platform/zconfig/zconfiger.h"

void showHelpWebSite(QLabel *label, bool openExternal)
{
    if (!label)
        return;
    const QUrl site(ZConfiger::instance()->getConfigString(QStringLiteral("HelpWebSite")), QUrl::StrictMode);
    if (site.isValid() && (site.scheme() == QLatin1String("http") || site.scheme() == QLatin1String("https"))) {
        const QString text = site.toString(QUrl::FullyEncoded).toHtmlEscaped();
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("<a href=\"%1\" style=\"color:#2687fe; text-decoration:underline;\">%1</a>").arg(text));
        label->setOpenExternalLinks(openExternal);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(QCoreApplication::translate("ZWebAddressPage", "未设置网址"));
        label->setOpenExternalLinks(false);
    }
}
