#pragma once

#include <QObject>
#include <QStringList>

#include "kinds/items/weather/st_weathermediastru.h"

class QNetworkAccessManager;
class QNetworkReply;

// One request to the weather service for a city key, and the values read from its XML reply.
// The service's base address is the setting "WeatherServiceAddress" (http or https; with any
// other or none no request goes out and the parser is done at once, without values). Main thread.
class ZV_EXPORT ZParseWeatherData : public QObject
{
    Q_OBJECT

public:
    // Sends the request at once.
    ZParseWeatherData(QObject *parent, const QString &cityKey, const QString &cityName);
    ~ZParseWeatherData() override;

    // Whether a request went out.
    bool hasRequest() const { return m_requested; }
    // Whether the reply (or its failure) came, or no request went out.
    bool isDone() const { return m_done; }

    // Waits in 10 ms steps, running events other than user input, at most the time given;
    // whether the reply (or its failure) came.
    bool waitDone(int milliseconds);
    // The city name, the read values and the duration 60000 into the record; wind and weather
    // type only when the reply held at least two of them.
    void fillWeatherStru(st_WeatherMediaStru &record) const;

signals:
    // The reply (or its failure) came; emitted once, after the values were read.
    void done();

public slots:
    void replayFinished(QNetworkReply *reply);

private:
    void readReply(const QByteArray &body);

    QString m_prefix;
    QNetworkAccessManager *m_manager = nullptr;
    st_WeatherMediaStru m_values;
    QStringList m_details;
    QStringList m_types;
    QStringList m_winds;
    bool m_done = false;
    bool m_requested = false;
    QString m_cityName;
};
