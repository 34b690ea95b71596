#pragma once

#include <QAuthenticator>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineClientCertificateSelection;
class QWebEngineRegisterProtocolHandlerRequest;

// The engine page behind every view: password dialogs for the server and the proxy, questions for
// device features and link handlers, certificate errors refused, no client certificate chosen.
// With nobody at the window (its play position) every request is refused without a dialog.
// Main thread.
class WebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    WebPage(QWebEngineProfile *profile, QObject *parent);

    // Whether the page window stands where the operator sees it (set by the window).
    static bool operatorPresent();
    static void setOperatorPresent(bool present);

    // The password dialog's texts for a request.
    static QString authenticationText(const QString &realm, const QUrl &url);
    static QString proxyText(const QString &proxyHost);
    static QString protocolHandlerText(const QUrl &origin, const QString &scheme);
    // The feature as the permission question names it.
    static QString featureName(QWebEnginePage::Feature feature);

protected:
    bool certificateError(const QWebEngineCertificateError &error) override;

private slots:
    void handleAuthenticationRequired(const QUrl &requestUrl, QAuthenticator *auth);
    void handleFeaturePermissionRequested(const QUrl &securityOrigin, QWebEnginePage::Feature feature);
    void handleProxyAuthenticationRequired(const QUrl &requestUrl, QAuthenticator *auth, const QString &proxyHost);

private:
    void handleProtocolHandler(QWebEngineRegisterProtocolHandlerRequest request);
    void handleClientCertificate(QWebEngineClientCertificateSelection selection);
    // Runs the password dialog; false when it was not confirmed.
    bool askPassword(const QString &title, const QString &message, QAuthenticator *auth);
    QWidget *viewWidget() const;
};
