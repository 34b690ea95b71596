#include "kinds/items/weather/zparseweatherdata.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include "platform/zconfig/zconfiger.h"

ZParseWeatherData::ZParseWeatherData(QObject *parent, const QString &cityKey, const QString &cityName)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_cityName(cityName)
{
    QString base = ZConfiger::instance()->getConfigString(QStringLiteral("WeatherServiceAddress")).trimmed();
    const QString scheme = QUrl(base, QUrl::TolerantMode).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // No service configured: nothing to ask, no values
        m_done = true;
        return;
    }
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    m_prefix = base + QStringLiteral("WeatherApi?citykey=");
    connect(m_manager, &QNetworkAccessManager::finished, this, &ZParseWeatherData::replayFinished);
    m_manager->get(QNetworkRequest(QUrl(m_prefix + cityKey, QUrl::TolerantMode)));
    m_requested = true;
}

ZParseWeatherData::~ZParseWeatherData() = default;

void ZParseWeatherData::replayFinished(QNetworkReply *reply)
{
    if (reply->error() == QNetworkReply::NoError)
        readReply(reply->readAll());
    reply->deleteLater();
    m_done = true;
    emit done();
}

void ZParseWeatherData::readReply(const QByteArray &body)
{
    QXmlStreamReader reader(QString::fromUtf8(body));
    bool inIndexes = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            qDebug() << "read city xml  error";
            break;
        }
        if (!reader.isStartElement())
            continue;
        const QStringRef name = reader.name();
        if (inIndexes) {
            if (name == QLatin1String("detail"))
                m_details << reader.readElementText();
            continue;
        }
        if (name == QLatin1String("wendu"))
            m_values._strTemp = reader.readElementText();
        else if (name == QLatin1String("shidu"))
            m_values._strHumidity = reader.readElementText();
        else if (name == QLatin1String("pm25"))
            m_values._strPM25 = reader.readElementText();
        else if (name == QLatin1String("fengli"))
            m_winds << reader.readElementText();
        else if (name == QLatin1String("type"))
            m_types << reader.readElementText();
        else if (name == QLatin1String("zhishus"))
            inIndexes = true;
    }
    m_values._strWear = m_details.value(2);
}

bool ZParseWeatherData::waitDone(int milliseconds)
{
    for (int waited = 0;; waited += 10) {
        if (m_done)
            return true;
        if (waited >= milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
}

void ZParseWeatherData::fillWeatherStru(st_WeatherMediaStru &record) const
{
    record._strPlace = m_cityName;
    record._strTemp = m_values._strTemp;
    record._strHumidity = m_values._strHumidity;
    record._strPM25 = m_values._strPM25;
    record._strWear = m_values._strWear;
    record._llDuration = 60000;
    if (m_winds.size() >= 2)
        record._strWind = m_winds.at(1);
    if (m_types.size() >= 2)
        record._strWeather = m_types.at(1);
}
