#include "base/core/zhttprequest.h"

#include <QDebug>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

namespace zhttprequest {
enum Outcome { NewVersion, UpToDate, Failed, NotObject };
}

ZHttpRequest::ZHttpRequest(QObject *parent) : QObject(parent)
{
    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &ZHttpRequest::replyFinished);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
}

ZHttpRequest::~ZHttpRequest()
{
    if (m_loop)
        m_loop->quit();
}

QUrl ZHttpRequest::checkUrl(const QString &appid, const QString &version) const
{
    QString base = m_baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/upgrade-check"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("appid"), appid);
    query.addQueryItem(QStringLiteral("ver"), version);
    url.setQuery(query);
    return url;
}

void ZHttpRequest::check(const QString &appid, const QString &version)
{
    if (m_loop)
        return;
    m_answered = false;
    const QUrl url = checkUrl(appid, version);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "ZHttpRequest: no usable update service address:" << m_baseUrl;
        answer(zhttprequest::Failed);
        return;
    }

    m_reply = m_manager->get(QNetworkRequest(url));
    connect(m_reply, &QNetworkReply::finished, this, &ZHttpRequest::onFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &ZHttpRequest::onError);

    QEventLoop loop;
    m_loop = &loop;
    bool timedOut = false;
    const QMetaObject::Connection timeout = connect(m_timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    m_timer->start(m_timeoutMs);
    if (m_reply && m_reply->isRunning())
        loop.exec();
    m_loop = nullptr;
    disconnect(timeout);
    m_timer->stop();
    if (timedOut && m_reply && m_reply->isRunning()) {
        // No answer in time: the abort reports a network error
        m_reply->abort();
    }
    // A reply that reported its error may report its end later, when the next check waits:
    // nothing of it reaches that check (the manager's finished signal only deletes it)
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply = nullptr;
    }
    // Whatever happened, the check has ended with one outcome
    if (!m_answered)
        answer(zhttprequest::Failed);
}

void ZHttpRequest::replyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    // Errors are answered by onError
    if (reply->error() != QNetworkReply::NoError)
        return;
    m_timer->stop();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().contains(QStringLiteral("code"))) {
        answer(zhttprequest::NotObject);
        return;
    }
    const QJsonObject object = document.object();
    answer(object.value(QStringLiteral("code")).toInt() != 0 ? zhttprequest::NewVersion : zhttprequest::UpToDate, object);
}

void ZHttpRequest::onFinished()
{
    m_timer->stop();
    if (m_loop)
        m_loop->quit();
}

void ZHttpRequest::onError(QNetworkReply::NetworkError code)
{
    qWarning() << "ZHttpRequest: update check failed," << code;
    m_timer->stop();
    answer(zhttprequest::Failed);
    if (m_loop)
        m_loop->quit();
}

void ZHttpRequest::answer(int outcome, const QJsonObject &object)
{
    if (m_answered)
        return;
    m_answered = true;
    switch (outcome) {
    case zhttprequest::NewVersion:
        emit sendRequestJsonObject(object);
        break;
    case zhttprequest::UpToDate:
        emit noUpdate();
        break;
    case zhttprequest::NotObject:
        emit error(NotAnObject);
        break;
    default:
        emit error(NetworkError);
        break;
    }
}
