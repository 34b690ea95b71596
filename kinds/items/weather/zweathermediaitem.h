#pragma once

#include <QPointer>
#include <QTimer>
#include <atomic>

#include "kinds/items/weather/st_weathermediastru.h"
#include "model/media/zgeneratedimagemediaitembase.h"

class ZMediaGroup;
class ZParseWeatherData;

// A weather panel (0x100000): the place, weather type, temperature, wind, humidity, PM2.5 and
// dressing advice of one city, fetched from the weather service at creation, every hour and
// with new settings from a pack. A fetch never blocks: a reply within 3000 ms is applied when it
// comes, a later one is dropped. Without a temperature the panel is the failure message. Main
// thread, except the drawing on the engine's memory-image thread, which works on a copy.
class ZV_EXPORT ZWeatherMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    // Kind style, the values of a new panel (white 40-point text on transparent, Beijing), the
    // hourly timer started.
    ZWeatherMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZWeatherMediaItem() override;

    // The item under the GUID with its first fetch started, added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager.
    static ZWeatherMediaItem *create(const QString &guid, ZMediaGroup *group);

    // A copy of the settings. Any thread.
    st_WeatherMediaStru settings() const;
    // Drops the fetch still waiting (its older settings would win otherwise), marks the picture
    // changed, takes the settings and the drawn size; the holders follow.
    void applySettings(const st_WeatherMediaStru &settings);
    // Starts a fetch for the place of the settings (the pending one dropped); a reply within
    // 3000 ms fills them and applies them. Without a service nothing is fetched or applied.
    void refreshWeather();
    // Whether a fetch waits for its reply.
    bool isFetching() const { return !m_fetch.isNull(); }

    // The text lines of the settings as drawn, for multi-line panels one per shown part;
    // the single-line panel's one line.
    static QStringList weatherLines(const st_WeatherMediaStru &settings);
    // The picture of the settings, their "_iWidth" and "_iHeight" set to its size: the failure
    // message (1862 x 528) without a temperature. Any thread.
    static QImage paintWeather(st_WeatherMediaStru &settings);
    // The picture of the item's settings. Any thread.
    QImage drawPicture() const override;
    // True once per changed picture (cleared here). Engine thread.
    bool needsDrawing() override;

    // The item of a saved pack, its settings applied and a fetch started; owned by the caller.
    // Registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys, then the kind's settings keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: a fetch for its settings, applied (and the name
    // taken) when the reply comes; at once when there is no service to ask.
    void updateFromPack(const ZDataPack &pack) override;

public slots:
    // The hourly refresh: the render rectangles keep their sizes.
    void UpdateWeather();

private:
    // Takes the settings and the drawn size; the holders follow unless an hourly refresh
    // applies them.
    void applyRecord(const st_WeatherMediaStru &settings);
    // Starts a fetch whose reply fills the record and applies it (then names the item, when a
    // name is given); false when no request went out.
    bool fetch(const st_WeatherMediaStru &record, bool timerDriven, const QString &name);

    mutable st_WeatherMediaStru m_settings;
    QPointer<ZParseWeatherData> m_fetch;
    QTimer m_timer;
    bool m_timerRefresh = false;
    std::atomic<bool> m_changed{true};
};
