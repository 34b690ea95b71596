#pragma once

#include <QPointer>
#include <QMap>
#include <QStringList>
#include <QTextCharFormat>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QAbstractButton;
class QComboBox;
class QFontComboBox;
class QIntValidator;
class QLineEdit;
class ZWeatherMediaItem;
struct st_WeatherMediaStru;

namespace ZUILIB {
class ZColorSelectBtn;
class ZToolButton;
} // namespace ZUILIB

// Dialog content setting up a weather item: the city (province, then city, from the city-key
// table), the text look, the lines shown and their fixed texts, one line or several. Apply fetches
// the weather for the chosen city and applies it to the item at once. GUI thread only.
class ZV_EXPORT ZWeatherDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZWeatherDlg(QWidget *parent = nullptr);
    ~ZWeatherDlg() override;

    // The weather item (ZWeatherMediaItem*): its record fills the controls.
    void setParam(void *param) override;
    // Writes the choices into the st_WeatherMediaStru given; null does nothing. A point size
    // below 10 becomes 10.
    void getParam(void *result) override;
    // Fetches the weather for the chosen city (at most 3000 ms) and, when it came, applies a
    // copy of the item's record with the choices to the item; no command.
    void onApply() override;

    QComboBox *provinceBox() const { return m_provinceBox; }
    QComboBox *cityBox() const { return m_cityBox; }
    QComboBox *fontSizeBox() const { return m_fontSize; }
    // The seven check boxes by object name ("chWeather", "chTemp", ... "MorecheckBox").
    QAbstractButton *checkBox(const QString &name) const;
    // The five fixed texts by object name ("TempEdit", "WindEdit", ...).
    QLineEdit *fixedText(const QString &name) const;
    const QTextCharFormat &charFormat() const { return m_format; }

public slots:
    void on_btn_clicked();
    void on_ProviceChange(const QString &name);
    void on_FontSizeChange(const QString &text);
    void on_fontComboBox_currentFontChanged(const QFont &font);

private:
    void buildForm();
    void initControls();
    void loadCityKeys();
    void addProvinceCities(const QString &capital, const QString &nextCapital, int province);
    void selectCity(const QString &name);
    // Asks for a colour starting at the given one; invalid when cancelled.
    QColor pickColor(const QColor &start);

    QTextCharFormat m_format;
    QPointer<ZWeatherMediaItem> m_item;
    QMap<QString, QString> m_cityKeys;
    QMap<int, QStringList> m_provinceCities;
    QStringList m_capitals;
    QStringList m_provinces;
    QIntValidator *m_sizeValidator = nullptr;

    QFontComboBox *m_fontBox = nullptr;
    QComboBox *m_fontSize = nullptr;
    ZUILIB::ZColorSelectBtn *m_textColor = nullptr;
    ZUILIB::ZColorSelectBtn *m_backColor = nullptr;
    ZUILIB::ZToolButton *m_bold = nullptr;
    ZUILIB::ZToolButton *m_italic = nullptr;
    ZUILIB::ZToolButton *m_underline = nullptr;
    QComboBox *m_provinceBox = nullptr;
    QComboBox *m_cityBox = nullptr;
    ZUILIB::ZToolButton *m_place = nullptr;
    ZUILIB::ZToolButton *m_temp = nullptr;
    ZUILIB::ZToolButton *m_wind = nullptr;
    ZUILIB::ZToolButton *m_humidity = nullptr;
    ZUILIB::ZToolButton *m_pm = nullptr;
    ZUILIB::ZToolButton *m_wear = nullptr;
    ZUILIB::ZToolButton *m_oneLine = nullptr;
    QLineEdit *m_tempText = nullptr;
    QLineEdit *m_windText = nullptr;
    QLineEdit *m_humidityText = nullptr;
    QLineEdit *m_pmText = nullptr;
    QLineEdit *m_wearText = nullptr;
};
