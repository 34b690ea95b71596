#pragma once

#include <QJsonObject>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>

#include "base/core/zglobal.h"

class QEventLoop;
class QNetworkAccessManager;
class QTimer;

// The update service's check request: one GET, answered within a time-out inside a local event
// loop. Every check ends in exactly one of the three signals.
class ZV_EXPORT ZHttpRequest : public QObject
{
    Q_OBJECT

public:
    explicit ZHttpRequest(QObject *parent = nullptr);
    ~ZHttpRequest() override;

    // Waits (in a local event loop) for the reply to <base>/upgrade-check?appid=..&ver=..;
    // returns at once when a check is already running.
    void check(const QString &appid, const QString &version);

    void setBaseUrl(const QString &base) { m_baseUrl = base; }
    QString baseUrl() const { return m_baseUrl; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    QUrl checkUrl(const QString &appid, const QString &version) const;
    bool isChecking() const { return m_loop != nullptr; }

    enum ErrorKind { NetworkError = 0, NotAnObject = 1 };

signals:
    void sendRequestJsonObject(const QJsonObject &reply);
    void noUpdate();
    void error(int kind);

public slots:
    void replyFinished(QNetworkReply *reply);
    void onFinished();
    void onError(QNetworkReply::NetworkError code);

private:
    void answer(int outcome, const QJsonObject &object = QJsonObject());

    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    QTimer *m_timer = nullptr;
    QEventLoop *m_loop = nullptr;
    QString m_baseUrl;
    int m_timeoutMs = 3000;
    bool m_answered = true;
};
