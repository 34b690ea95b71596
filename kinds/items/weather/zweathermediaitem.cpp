#include "kinds/items/weather/zweathermediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

#include "kinds/items/weather/zcitykeymap.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "kinds/items/weather/zparseweatherdata.h"
#include "model/media/zmediakindinfo.h"
#include "kinds/items/weather/cmdaddweather.h"

namespace zweathermediaitem {
constexpr int HourMs = 3600000;
constexpr int ReplyWaitMs = 3000;

QString tr(const char *text)
{
    return QCoreApplication::translate("ZWeatherMediaItem", text);
}

// The picture of the size filled with the ground (a transparent one stays transparent).
QImage ground(int width, int height, const QColor &background)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(picture.rect(), background.isValid() ? background : QColor(0, 0, 0, 255));
    return picture;
}
} // namespace zweathermediaitem

ZWeatherMediaItem::ZWeatherMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent)
{
    using namespace zweathermediaitem;
    setFramePause(200);
    setMimeText(QStringLiteral("zmedia/weather"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_weather.png"));
    setColor(QColor(162, 113, 170, 255));
    setGeneratedDuration(60000);
    m_settings.font = QFont(QStringLiteral("微软雅黑"), 40);
    m_settings.font.setWeight(QFont::Normal);
    m_settings._color = QColor(255, 255, 255, 255);
    m_settings._bkgColor = QColor(0, 0, 0, 0);
    m_settings._strPlace = QStringLiteral("北京");
    st_WeatherMediaStru drawn = m_settings;
    paintWeather(drawn);
    m_settings._iWidth = drawn._iWidth;
    m_settings._iHeight = drawn._iHeight;
    info().width = drawn._iWidth;
    info().height = drawn._iHeight;
    m_timer.setInterval(HourMs);
    connect(&m_timer, &QTimer::timeout, this, &ZWeatherMediaItem::UpdateWeather);
    m_timer.start();
}

ZWeatherMediaItem::~ZWeatherMediaItem()
{
    delete m_fetch.data();
}

ZWeatherMediaItem *ZWeatherMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZWeatherMediaItem(MT_Weather, guid, ZMediaItemBase::typeName(MT_Weather));
    item->refreshWeather();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

st_WeatherMediaStru ZWeatherMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_settings;
}

void ZWeatherMediaItem::applySettings(const st_WeatherMediaStru &settings)
{
    delete m_fetch.data();
    applyRecord(settings);
}

void ZWeatherMediaItem::applyRecord(const st_WeatherMediaStru &settings)
{
    st_WeatherMediaStru drawn = settings;
    static_cast<st_MediaInfoStru &>(drawn) = st_MediaInfoStru();
    paintWeather(drawn);
    {
        QMutexLocker lock(&settingsLock());
        m_settings = drawn;
        info().width = drawn._iWidth;
        info().height = drawn._iHeight;
    }
    setGeneratedDuration(settings._llDuration);
    info().duration = settings._llDuration;
    m_changed = true;
    if (!m_timerRefresh)
        applySizeToHolders(false);
}

void ZWeatherMediaItem::refreshWeather()
{
    fetch(settings(), m_timerRefresh, QString());
}

bool ZWeatherMediaItem::fetch(const st_WeatherMediaStru &record, bool timerDriven, const QString &name)
{
    using namespace zweathermediaitem;
    // A newer fetch replaces the one still waiting
    delete m_fetch.data();
    auto *parser = new ZParseWeatherData(nullptr, ZCityKeyMap::key(record._strPlace), record._strPlace);
    if (!parser->hasRequest()) {
        delete parser;
        return false;
    }
    m_fetch = parser;
    connect(parser, &ZParseWeatherData::done, this, [this, parser, record, timerDriven, name] {
        st_WeatherMediaStru filled = record;
        parser->fillWeatherStru(filled);
        parser->deleteLater();
        m_fetch.clear();
        const bool before = m_timerRefresh;
        m_timerRefresh = timerDriven;
        applyRecord(filled);
        m_timerRefresh = before;
        if (!name.isEmpty() && name != this->name())
            rename(name, true);
        loadThumbnail();
    });
    // A reply that comes later is dropped with its parser
    QTimer::singleShot(ReplyWaitMs, parser, [parser] { parser->deleteLater(); });
    return true;
}

void ZWeatherMediaItem::UpdateWeather()
{
    m_timerRefresh = true;
    refreshWeather();
    m_timerRefresh = false;
}

QStringList ZWeatherMediaItem::weatherLines(const st_WeatherMediaStru &s)
{
    using namespace zweathermediaitem;
    const QString colon = tr("：");
    const QString degrees = tr("℃");
    const QString blank = tr(" ");
    const QString pm25 = s._strPM25.isEmpty() ? tr("暂无") : s._strPM25;
    QStringList parts;
    if (s._bPlaceShow)
        parts << s._strPlace + colon + s._strWeather;
    if (s._bTempShow)
        parts << s._preTemp + s._strTemp + degrees;
    if (s._bWindShow)
        parts << s._preWind + s._strWind;
    if (s._bHumidityShow)
        parts << s._preHumidity + s._strHumidity;
    if (s._bPM25Show)
        parts << s._prePM25 + pm25;
    if (s._bWearShow)
        parts << s._preWear + s._strWear;
    if (!s._bMultiLine)
        return {parts.join(blank + blank)};
    for (QString &part : parts)
        part.prepend(blank);
    return parts;
}

QImage ZWeatherMediaItem::paintWeather(st_WeatherMediaStru &s)
{
    using namespace zweathermediaitem;
    const QFontMetrics metrics(s.font);
    const QColor pen = s._color.isValid() ? s._color : QColor(0, 0, 0, 255);
    if (s._strTemp.isEmpty()) {
        s._iWidth = 1862;
        s._iHeight = 528;
        QImage picture = ground(s._iWidth, s._iHeight, s._bkgColor);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(s.font);
        painter.setPen(pen);
        painter.drawText(picture.rect(), Qt::AlignCenter, tr("获取天气数据失败，请检测网络设置"));
        return picture;
    }
    const int band = metrics.height() + 20;
    const QStringList lines = weatherLines(s);
    if (!s._bMultiLine) {
        s._iWidth = metrics.horizontalAdvance(lines.value(0)) + 20;
        s._iHeight = band;
        QImage picture = ground(s._iWidth, s._iHeight, s._bkgColor);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(s.font);
        painter.setPen(pen);
        painter.drawText(picture.rect(), Qt::AlignCenter, lines.value(0));
        return picture;
    }
    // Multi-line: as wide as the advice when it shows, else as the widest possible line
    const QString blank = tr(" ");
    int width = 0;
    if (s._bWearShow) {
        width = metrics.horizontalAdvance(s._preWear + s._strWear) + 30;
    } else {
        const QStringList measured = {blank + s._strPlace + tr("：") + s._strWeather, blank + s._preWind + s._strWind,
                                      blank + s._preTemp + s._strTemp + tr("℃"),
                                      blank + s._preHumidity + s._strHumidity, blank + s._prePM25 + tr("20")};
        for (const QString &line : measured)
            width = qMax(width, metrics.horizontalAdvance(line) + 30);
    }
    s._iWidth = width;
    s._iHeight = band * lines.size();
    if (s._iHeight <= 0)
        return QImage();
    QImage picture = ground(s._iWidth, s._iHeight, s._bkgColor);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(s.font);
    painter.setPen(pen);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(0, i * band, s._iWidth, band), Qt::AlignLeft | Qt::AlignTop, lines.at(i));
    return picture;
}

QImage ZWeatherMediaItem::drawPicture() const
{
    st_WeatherMediaStru record = settings();
    QImage picture = paintWeather(record);
    QMutexLocker lock(&settingsLock());
    m_settings._iWidth = record._iWidth;
    m_settings._iHeight = record._iHeight;
    return picture;
}

bool ZWeatherMediaItem::needsDrawing()
{
    return m_changed.exchange(false);
}

ZMediaItemBase *ZWeatherMediaItem::fromPack(ZDataPack pack)
{
    const st_WeatherMediaStru record = ZKindPack::read<st_WeatherMediaStru>(pack);
    auto *item = new ZWeatherMediaItem(MT_Weather, record.resourceid, ZMediaItemBase::typeName(MT_Weather));
    item->applyRecord(record);
    if (!record.name.isEmpty())
        item->rename(record.name, false);
    item->refreshWeather();
    return item;
}

void ZWeatherMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, settings(), pack);
}

void ZWeatherMediaItem::updateFromPack(const ZDataPack &pack)
{
    if (!ZKindPack::differs(*this, pack))
        return;
    const st_WeatherMediaStru record = ZKindPack::read<st_WeatherMediaStru>(pack);
    const QString name = static_cast<const st_MediaInfoStru &>(record).name;
    if (fetch(record, false, name))
        return;
    // No service to ask: the settings as they came
    applyRecord(record);
    if (!name.isEmpty() && name != this->name())
        rename(name, true);
}

void registerWeatherKind()
{
    using namespace zweathermediaitem;
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_Weather, QT_TRANSLATE_NOOP("ZMediaManager", "天气"), QT_TRANSLATE_NOOP("ZMediaItemBase", "天气"),
        ZMediaKindInfo::Editable | ZMediaKindInfo::Generated | ZMediaKindInfo::Overlay | ZMediaKindInfo::KeepsAspect |
            ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::InMediaLibrary | ZMediaKindInfo::NoDuration |
            ZMediaKindInfo::LibraryEdit | ZMediaKindInfo::LibraryEditEntry | ZMediaKindInfo::AspectChoice |
            ZMediaKindInfo::NoSoundOutput);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_weatherda.png");
    kind.thumbnail = QStringLiteral("icon_weatherda.png");
    kind.entranceIcon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_weather.png");
    kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_WeatherMediaStru); };
    kind.mediaItem = &ZWeatherMediaItem::fromPack;
    kind.addCommand = ZMediaKindInfo::addCommandOf<CmdImpl::Media::AddWeather>();
    kind.entrancePlace = 6;
    ZMediaKinds::registerKind(kind);
}
