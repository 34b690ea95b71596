#include "webpage.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineRegisterProtocolHandlerRequest>

#include "zfilelogger.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace webpage {
bool g_operatorPresent = false;

// The password form: icon, message, user name and password.
struct PasswordForm
{
    QLabel *icon;
    QLabel *info;
    QLineEdit *user;
    QLineEdit *password;

    explicit PasswordForm(QWidget *widget)
    {
        widget->setObjectName(QStringLiteral("PasswordWidget"));
        widget->setWindowTitle(QCoreApplication::translate("PasswordWidget", "Form"));
        widget->resize(342, 103);
        auto *grid = new QGridLayout(widget);
        grid->setObjectName(QStringLiteral("gridLayout"));
        grid->setContentsMargins(0, 0, 0, 0);
        icon = new QLabel(QCoreApplication::translate("PasswordWidget", "Icon"), widget);
        icon->setObjectName(QStringLiteral("m_iconLabel"));
        icon->setAlignment(Qt::AlignCenter);
        grid->addWidget(icon, 0, 0);
        info = new QLabel(QCoreApplication::translate("PasswordWidget", "Info"), widget);
        info->setObjectName(QStringLiteral("m_infoLabel"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(info->sizePolicy().hasHeightForWidth());
        info->setSizePolicy(policy);
        info->setWordWrap(true);
        grid->addWidget(info, 0, 1);
        auto *userLabel = new QLabel(QCoreApplication::translate("PasswordWidget", "用户名："), widget);
        userLabel->setObjectName(QStringLiteral("userLabel"));
        grid->addWidget(userLabel, 1, 0);
        user = new QLineEdit(widget);
        user->setObjectName(QStringLiteral("m_userNameLineEdit"));
        grid->addWidget(user, 1, 1);
        auto *passwordLabel = new QLabel(QCoreApplication::translate("PasswordWidget", "密  码："), widget);
        passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
        grid->addWidget(passwordLabel, 2, 0);
        password = new QLineEdit(widget);
        password->setObjectName(QStringLiteral("m_passwordLineEdit"));
        password->setEchoMode(QLineEdit::Password);
        grid->addWidget(password, 2, 1);
        QMetaObject::connectSlotsByName(widget);
    }
};
} // namespace webpage

QString WebPage::featureName(QWebEnginePage::Feature feature)
{
    switch (feature) {
    case QWebEnginePage::Geolocation:
        return tr("位置信息");
    case QWebEnginePage::MediaAudioCapture:
        return tr("麦克风");
    case QWebEnginePage::MediaVideoCapture:
        return tr("摄像头");
    case QWebEnginePage::MediaAudioVideoCapture:
        return tr("麦克风和摄像头");
    case QWebEnginePage::MouseLock:
        return tr("鼠标锁定");
    case QWebEnginePage::DesktopVideoCapture:
        return tr("屏幕画面");
    case QWebEnginePage::DesktopAudioVideoCapture:
        return tr("屏幕画面和声音");
    case QWebEnginePage::Notifications:
        return tr("通知");
    default:
        return tr("功能%1").arg(int(feature));
    }
}

WebPage::WebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::authenticationRequired, this, &WebPage::handleAuthenticationRequired);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &WebPage::handleFeaturePermissionRequested);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this, &WebPage::handleProxyAuthenticationRequired);
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this, &WebPage::handleProtocolHandler);
    connect(this, &QWebEnginePage::selectClientCertificate, this, &WebPage::handleClientCertificate);
}

bool WebPage::operatorPresent()
{
    return webpage::g_operatorPresent;
}

void WebPage::setOperatorPresent(bool present)
{
    webpage::g_operatorPresent = present;
}

QWidget *WebPage::viewWidget() const
{
    return view();
}

bool WebPage::certificateError(const QWebEngineCertificateError &error)
{
    writeLog("certificate error refused:", error.errorDescription());
    return false;
}

QString WebPage::authenticationText(const QString &realm, const QUrl &url)
{
    return tr("在%2输入%1的用户名和密码").arg(realm, url.toString().toHtmlEscaped());
}

QString WebPage::proxyText(const QString &proxyHost)
{
    return tr("使用以下参数连接到代理\"%1\"：").arg(proxyHost.toHtmlEscaped());
}

QString WebPage::protocolHandlerText(const QUrl &origin, const QString &scheme)
{
    return tr("允许%1打开所有%2链接？").arg(origin.host(QUrl::FullyDecoded), scheme);
}

bool WebPage::askPassword(const QString &title, const QString &message, QAuthenticator *auth)
{
    auto *widget = new QWidget;
    webpage::PasswordForm form(widget);
    form.icon->setText(QString());
    QWidget *host = viewWidget();
    QStyle *style = host ? host->style() : widget->style();
    form.icon->setPixmap(style->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, host).pixmap(32, 32));
    form.info->setText(message);
    form.info->setWordWrap(true);
    ZFrameDialog dialog(title, widget, host, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                        ZFrameDialog::Ok, ZFrameDialog::ResizeFlags(), false, QMargins(20, 26, 20, 10));
    if (dialog.exec() != ZFrameDialog::Ok)
        return false;
    auth->setUser(form.user->text());
    auth->setPassword(form.password->text());
    return true;
}

void WebPage::handleAuthenticationRequired(const QUrl &requestUrl, QAuthenticator *auth)
{
    if (!operatorPresent() || !askPassword(tr("要求身份验证"), authenticationText(auth->realm(), requestUrl), auth))
        *auth = QAuthenticator();
}

void WebPage::handleProxyAuthenticationRequired(const QUrl &requestUrl, QAuthenticator *auth, const QString &proxyHost)
{
    Q_UNUSED(requestUrl)
    if (!operatorPresent() || !askPassword(tr("要求代理身份验证"), proxyText(proxyHost), auth))
        *auth = QAuthenticator();
}

void WebPage::handleFeaturePermissionRequested(const QUrl &securityOrigin, QWebEnginePage::Feature feature)
{
    bool granted = false;
    if (operatorPresent()) {
        const QString question = tr("允许%1使用%2吗？").arg(securityOrigin.host(), featureName(feature));
        granted = ZTipDlg::question(viewWidget(), tr("许可请求"), question,
                                    ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No),
                                    ZFrameDialog::NoButton) == ZFrameDialog::Yes;
    }
    setFeaturePermission(securityOrigin, feature,
                         granted ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
}

void WebPage::handleProtocolHandler(QWebEngineRegisterProtocolHandlerRequest request)
{
    bool accepted = false;
    if (operatorPresent())
        accepted = ZTipDlg::question(viewWidget(), tr("许可请求"), protocolHandlerText(request.origin(), request.scheme()),
                                     ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No),
                                     ZFrameDialog::NoButton) == ZFrameDialog::Yes;
    if (accepted)
        request.accept();
    else
        request.reject();
}

void WebPage::handleClientCertificate(QWebEngineClientCertificateSelection selection)
{
    // A certificate is the operator's to give, and nobody is asked here: none is chosen.
    selection.selectNone();
}
