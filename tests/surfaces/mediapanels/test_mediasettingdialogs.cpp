// The settings dialogs of digital clocks, office documents and LED cabinet pictures, each on its
// own over real records and items, the colour dialogs answered by a timer.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFontComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <functional>

#include "kinds/bridge/st_officemediastru.h"
#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "kinds/items/boxbody/zboxbodysetter.h"
#include "kinds/items/clock/zclocksettingdlg.h"
#include "kinds/items/arttext/zcolorfulword.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zfileinimanager.h"
#include "kinds/bridge/zofficepropertydialog.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"

namespace {

// Answers every colour dialog that opens while it lives: takes the colour, or cancels when the
// colour is invalid; keeps the colour each dialog started at.
class ColourDialogAnswer
{
public:
    explicit ColourDialogAnswer(const QColor &colour)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, colour] {
            auto *dialog = qobject_cast<ZUILIB::ZSubColorDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == m_last)
                return;
            m_last = dialog;
            starts << dialog->currentColor();
            if (colour.isValid()) {
                dialog->setCurrentColor(colour);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        m_timer.start();
    }
    QList<QColor> starts;

private:
    QTimer m_timer;
    QPointer<ZUILIB::ZSubColorDialog> m_last;
};

template <class W>
W *child(QWidget *parent, const char *name)
{
    W *found = parent->findChild<W *>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// Sets the per-user language for the test and puts the old value back.
class UserLanguage
{
public:
    explicit UserLanguage(int language) : m_old(ZFileIniManager::getValue(QStringLiteral("Language")))
    {
        ZFileIniManager::setValue(QStringLiteral("Language"), language);
    }
    ~UserLanguage() { ZFileIniManager::setValue(QStringLiteral("Language"), m_old.isValid() ? m_old : QVariant(0)); }

private:
    QVariant m_old;
};

st_ClockMediaStru clockRecord()
{
    st_ClockMediaStru record;
    record._fmtOfDate = QStringLiteral("yyyy-MM-dd");
    record._fmtOfTime = QStringLiteral("HH:mm");
    record._bHalfDay = true;
    record.font = QFont(QStringLiteral("DejaVu Sans"), 30);
    record._color = QColor(10, 20, 30);
    record._bkgColor = QColor(40, 50, 60);
    return record;
}

// The clock dialog loaded with a record, the record kept as it would be by the caller.
struct ClockRun
{
    explicit ClockRun(const st_ClockMediaStru &loaded) : record(loaded) { dialog.setParam(&record); }
    st_ClockMediaStru ok()
    {
        dialog.getParam(&record);
        return record;
    }
    st_ClockMediaStru record;
    ZClockSettingDlg dialog;
};

TEST(ClockSettings, OffersTheSizesAndTheDateStylesOfTheUsersLanguage)
{
    const QDate today = QDate::currentDate();
    {
        UserLanguage chinese(0);
        ZClockSettingDlg dialog;
        auto *sizes = child<QComboBox>(&dialog, "cbFontSize");
        QStringList entries;
        for (int i = 0; i < sizes->count(); ++i)
            entries << sizes->itemText(i);
        EXPECT_EQ(entries, QStringList({"10", "30", "50", "70", "100"}));
        QString typed = QStringLiteral("301");
        int at = 0;
        EXPECT_NE(sizes->validator()->validate(typed, at), QValidator::Acceptable);
        typed = QStringLiteral("300");
        EXPECT_EQ(sizes->validator()->validate(typed, at), QValidator::Acceptable);
        typed = QStringLiteral("0");
        EXPECT_NE(sizes->validator()->validate(typed, at), QValidator::Acceptable);
        auto *styles = child<QComboBox>(&dialog, "comboBox_dateFmt");
        ASSERT_EQ(styles->count(), 3);
        EXPECT_EQ(styles->itemText(0), today.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(styles->itemText(1), today.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(styles->itemText(2), today.toString(QStringLiteral("yyyy年MM月dd日")));
        EXPECT_FALSE(child<QAbstractButton>(&dialog, "checkBox_lunarDate")->isHidden());
        EXPECT_EQ(dialog.size(), QSize(492, 131));
        // The offset controls lie below the shown area
        for (const char *hidden : {"lineEdit_width", "spinBox_dayDiff", "timeEdit_timeDiff", "radioButton_delay"})
            EXPECT_GE(child<QWidget>(&dialog, hidden)->y(), 131) << hidden;
    }
    UserLanguage english(1);
    ZClockSettingDlg dialog;
    EXPECT_EQ(child<QComboBox>(&dialog, "comboBox_dateFmt")->count(), 2);
    EXPECT_TRUE(child<QAbstractButton>(&dialog, "checkBox_lunarDate")->isHidden());
}

TEST(ClockSettings, TheStoredDateStyleChoosesTheEntryAndOkWritesItsFormat)
{
    struct Case
    {
        int language;
        const char *stored;
        int entry;
        const char *written;
    };
    const Case cases[] = {
        {0, "yyyy-MM-dd", 0, "yyyy-MM-dd"},
        {0, "dd/MM/yyyy", 1, "dd/MM/yyyy"},
        {0, "yyyy年MM月dd日", 2, "yyyy年MM月dd日"},
        {0, "", 2, "yyyy年MM月dd日"},
        {1, "yyyy年MM月dd日", -1, ""},
    };
    for (const Case &c : cases) {
        UserLanguage language(c.language);
        st_ClockMediaStru record = clockRecord();
        record._fmtOfDate = QString::fromUtf8(c.stored);
        ClockRun run(record);
        EXPECT_EQ(child<QComboBox>(&run.dialog, "comboBox_dateFmt")->currentIndex(), c.entry) << c.stored;
        EXPECT_EQ(run.ok()._fmtOfDate, QString::fromUtf8(c.written)) << c.stored;
    }
}

TEST(ClockSettings, OkWritesTheControlsAndKeepsTheHalfDayAndTimeFormat)
{
    UserLanguage chinese(0);
    st_ClockMediaStru record = clockRecord();
    record._bAdvance = false;
    record._iDayDiff = 120;
    record._timeDiff = QTime(1, 2, 3);
    record._iWidth = 640;
    record._iHeight = 90;
    record._bMultiLine = true;
    record._prefixStr = QStringLiteral("今天");
    ClockRun run(record);
    EXPECT_EQ(child<QLineEdit>(&run.dialog, "lineEdit_prefix")->text(), QStringLiteral("今天"));
    EXPECT_EQ(child<QComboBox>(&run.dialog, "cbFontSize")->currentText(), QStringLiteral("30"));
    child<QAbstractButton>(&run.dialog, "checkBox_week")->click();
    child<QLineEdit>(&run.dialog, "lineEdit_prefix")->setText(QStringLiteral("开幕"));
    EXPECT_TRUE(run.record._bWeek) << "the shown parts go into the kept record at once";
    EXPECT_EQ(run.record._prefixStr, QStringLiteral("开幕"));
    auto *sizes = child<QComboBox>(&run.dialog, "cbFontSize");
    sizes->setCurrentText(QStringLiteral("150"));
    EXPECT_EQ(run.record.font.pointSize(), 100) << "a size above 100 is stored as 100";
    sizes->setCurrentIndex(1);
    EXPECT_EQ(run.record.font.pointSize(), 30);
    sizes->setCurrentText(QStringLiteral("abc"));
    EXPECT_EQ(run.record.font.pointSize(), 30) << "no number leaves the size";
    child<QAbstractButton>(&run.dialog, "checkBox_date")->click();

    const st_ClockMediaStru result = run.ok();
    EXPECT_TRUE(result._fmtOfDate.isEmpty()) << "the date switched off writes no date format";
    EXPECT_FALSE(result._bDate);
    EXPECT_TRUE(result._bWeek);
    EXPECT_FALSE(result._bAdvance) << "behind stays behind";
    EXPECT_EQ(result._iDayDiff, 99);
    EXPECT_EQ(result._timeDiff, QTime(1, 2, 3));
    EXPECT_EQ(result._iWidth, 640);
    EXPECT_EQ(result._iHeight, 90);
    EXPECT_TRUE(result._bMultiLine);
    EXPECT_TRUE(result._bHalfDay);
    EXPECT_EQ(result._fmtOfTime, QStringLiteral("HH:mm"));
    EXPECT_EQ(result._color, QColor(10, 20, 30));
    EXPECT_EQ(result._bkgColor, QColor(40, 50, 60));
}

TEST(ClockSettings, ColoursChangeOnlyWhenTheColourDialogIsAccepted)
{
    ClockRun run(clockRecord());
    auto *background = child<QAbstractButton>(&run.dialog, "pushButton_bkgClor");
    auto *font = child<QAbstractButton>(&run.dialog, "pushButton_fontClr");
    {
        ColourDialogAnswer cancel{QColor()};
        background->click();
        font->click();
        ASSERT_EQ(cancel.starts.size(), 2);
        EXPECT_EQ(cancel.starts.at(0), QColor(40, 50, 60)) << "the dialog starts at the kept colour";
        EXPECT_EQ(cancel.starts.at(1), QColor(10, 20, 30));
    }
    EXPECT_EQ(run.record._bkgColor, QColor(40, 50, 60));
    EXPECT_EQ(run.record._color, QColor(10, 20, 30));
    ColourDialogAnswer take{QColor(200, 100, 0)};
    background->click();
    EXPECT_EQ(run.record._bkgColor, QColor(200, 100, 0));
    EXPECT_EQ(run.ok()._color, QColor(10, 20, 30));
}

// Office documents

// Decks made while the configuration prefers the animation mode prefer it.
class OfficeSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_old = ZConfiger::instance()->getConfigBool(QStringLiteral("PPTImageMode"));
        ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), false);
    }
    void TearDown() override { ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), m_old); }

private:
    bool m_old = false;
};

template <typename Item>
std::unique_ptr<Item> documentItem(int type, const QString &name)
{
    auto record = std::make_shared<st_OfficeMediaStru>();
    record->type = type;
    record->path = QStringLiteral("/nowhere/") + name;
    record->name = name;
    return std::make_unique<Item>(record);
}

TEST_F(OfficeSettings, AWordDocumentShowsTurningAndInvertOnlyAndReturnsWholeSeconds)
{
    auto word = documentItem<ZWordImageMediaItem>(0x2000, QStringLiteral("notes.docx"));
    word->setAutoTurn(true, 500);
    word->setInverted(true);
    ZOfficePropertyDialog dialog(word.get());
    EXPECT_EQ(dialog.height(), 80);
    for (const char *hidden : {"pptMode", "pixpane", "frame_custom", "label"})
        EXPECT_TRUE(child<QWidget>(&dialog, hidden)->isHidden()) << hidden;
    EXPECT_FALSE(child<QWidget>(&dialog, "invertPane")->isHidden());
    EXPECT_EQ(child<QSpinBox>(&dialog, "spaceTime")->value(), 1);
    EXPECT_TRUE(dialog.isAutoPlay());
    EXPECT_TRUE(dialog.isInverted());
    EXPECT_EQ(dialog.timeInterval(), 1000);
    child<QSpinBox>(&dialog, "spaceTime")->setValue(10001);
    EXPECT_EQ(dialog.timeInterval(), 10000 * 1000);
}

TEST_F(OfficeSettings, APresentationOffersTheStandardSizesAndACustomOne)
{
    struct Case
    {
        QSize size;
        int entry;
        bool custom;
        QSize result;
    };
    const Case cases[] = {{QSize(1920, 1080), 8, false, QSize(1920, 1080)},
                          {QSize(1000, 700), 25, true, QSize(1000, 700)},
                          {QSize(3840, 2160), 0, false, QSize(3840, 2160)}};
    for (const Case &c : cases) {
        auto deck = std::make_unique<ZPowerPointMediaItem>(
            std::make_shared<st_OfficeMediaStru>(), c.size);
        ZOfficePropertyDialog dialog(deck.get());
        auto *pix = child<QComboBox>(&dialog, "pix");
        ASSERT_EQ(pix->count(), 26);
        EXPECT_EQ(pix->itemText(0), QStringLiteral("3840 x 2160"));
        EXPECT_EQ(pix->itemText(24), QStringLiteral("800 x 600"));
        EXPECT_EQ(pix->itemText(25), QStringLiteral("自定义"));
        EXPECT_EQ(pix->currentIndex(), c.entry);
        EXPECT_EQ(!child<QWidget>(&dialog, "frame_custom")->isHidden(), c.custom);
        EXPECT_EQ(dialog.resolution(), c.result);
        EXPECT_TRUE(child<QWidget>(&dialog, "invertPane")->isHidden());
        EXPECT_EQ(dialog.preferredMode(), 1);
    }
}

TEST_F(OfficeSettings, ThePictureModeHidesTheSizeRowsAndTheNoteNamesTheModeInForce)
{
    auto deck = std::make_unique<ZPowerPointMediaItem>(std::make_shared<st_OfficeMediaStru>(), QSize(1000, 700));
    ZOfficePropertyDialog dialog(deck.get());
    // Not playing yet: the picture mode is the one in force
    EXPECT_EQ(child<QLabel>(&dialog, "label")->text(),
              QStringLiteral("注1：当前模式为图片模式模式！\n注2：优先动画模式时，若打开失败，自动尝试图片模式！"));
    EXPECT_TRUE(child<QAbstractButton>(&dialog, "captureMode")->isChecked());
    child<QAbstractButton>(&dialog, "imageMode")->click();
    EXPECT_EQ(dialog.preferredMode(), 2);
    EXPECT_TRUE(child<QWidget>(&dialog, "pixpane")->isHidden());
    EXPECT_TRUE(child<QWidget>(&dialog, "frame_custom")->isHidden());
    child<QAbstractButton>(&dialog, "captureMode")->click();
    EXPECT_FALSE(child<QWidget>(&dialog, "pixpane")->isHidden());
    EXPECT_FALSE(child<QWidget>(&dialog, "frame_custom")->isHidden()) << "the custom entry is still chosen";
    auto *pix = child<QComboBox>(&dialog, "pix");
    pix->setCurrentIndex(3);
    EXPECT_TRUE(child<QWidget>(&dialog, "frame_custom")->isHidden());
    EXPECT_EQ(dialog.resolution(), QSize(2048, 1536));
    child<QAbstractButton>(&dialog, "imageMode")->click();
    child<QAbstractButton>(&dialog, "captureMode")->click();
    EXPECT_TRUE(child<QWidget>(&dialog, "frame_custom")->isHidden());
}

TEST_F(OfficeSettings, EnglishWidensTheModeButtons)
{
    const QString old = ZConfiger::instance()->getConfigString(QStringLiteral("Language"));
    ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QStringLiteral("en"));
    auto deck = std::make_unique<ZPowerPointMediaItem>(std::make_shared<st_OfficeMediaStru>(), QSize(1920, 1080));
    {
        ZOfficePropertyDialog dialog(deck.get());
        EXPECT_EQ(child<QWidget>(&dialog, "captureMode")->width(), 120);
        EXPECT_EQ(child<QWidget>(&dialog, "imageMode")->width(), 120);
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), old);
    ZOfficePropertyDialog dialog(deck.get());
    EXPECT_EQ(child<QWidget>(&dialog, "captureMode")->width(), 82);
}

// LED cabinet pictures

TEST(LedCabinetSettings, PicturesAreDrawnCentredAndScaledIntoThePreview)
{
    struct Case
    {
        QSize picture;
        QRect target;
    };
    const Case cases[] = {{QSize(1920, 1080), QRect(10, 84, 804, 452)},
                          {QSize(640, 480), QRect(92, 70, 640, 480)},
                          {QSize(1000, 2000), QRect(262, 10, 300, 600)}};
    for (const Case &c : cases)
        EXPECT_EQ(ZBoxBodySetter::targetRect(QSize(824, 620), c.picture.width(), c.picture.height()), c.target)
            << c.picture.width() << "x" << c.picture.height();

    // The painted preview: the checkerboard's first cabinet in the odd colour, the dark border outside
    ZBoxBodySetter setter;
    st_BoxBodyMediaStru record;
    record.enSerial = record.enResolution = record.enBodyNum = false;
    record.enInnerLine = record.enOuterLine = record.enDiagonal = record.enRing = false;
    record.boxRow = record.boxCol = 2;
    setter.setInfo(record);
    auto *view = child<QWidget>(&setter, "viewWidget");
    view->setFixedSize(824, 620);
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(setter.previewRect(), QRect(10, 84, 804, 452));
    EXPECT_EQ(setter.previewImage().size(), QSize(804, 452)) << "drawn at the size it is shown in";
    EXPECT_EQ(QColor(shown.pixel(20, 100)), record.oddColor);
    EXPECT_EQ(QColor(shown.pixel(800, 100)), record.evenColor);
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(42, 42, 43));
}

TEST(LedCabinetSettings, TheRadiusFollowsTheLargerSideAndIsClampedIntoTheRecord)
{
    ZBoxBodySetter setter;
    st_BoxBodyMediaStru record;
    record.ringRadius = 700;
    setter.setInfo(record);
    auto *radius = child<QSpinBox>(&setter, "spinWidth_Rucial");
    EXPECT_EQ(radius->maximum(), 960);
    EXPECT_EQ(setter.getInfo()->ringRadius, 700);
    child<QSpinBox>(&setter, "spinBox_width")->setValue(800);
    EXPECT_EQ(radius->maximum(), 540);
    EXPECT_EQ(setter.getInfo()->ringRadius, 540);
    EXPECT_EQ(setter.getInfo()->boxWidth, 800);
    // Loaded out of range: shown and stored clamped
    record.boxRow = 500;
    ZBoxBodySetter other;
    other.setInfo(record);
    EXPECT_EQ(other.getInfo()->boxRow, 100);
}

TEST(LedCabinetSettings, EachFillModeShowsItsOwnRow)
{
    ZBoxBodySetter setter;
    st_BoxBodyMediaStru record;
    const char *rows[] = {"frame_oddEven", "frame_ColorBar", "frame_gradient"};
    for (int mode = 0; mode < 3; ++mode) {
        record.fillMode = mode;
        setter.setInfo(record);
        for (int shown = 0; shown < 3; ++shown)
            EXPECT_EQ(!child<QWidget>(&setter, rows[shown])->isHidden(), shown == mode) << mode << rows[shown];
    }
    auto *modes = child<QComboBox>(&setter, "com_FillMode");
    EXPECT_EQ(modes->itemText(0), QStringLiteral("奇偶"));
    EXPECT_EQ(modes->itemText(1), QStringLiteral("色条"));
    EXPECT_EQ(modes->itemText(2), QStringLiteral("渐变"));
    modes->setCurrentIndex(1);
    EXPECT_EQ(setter.getInfo()->fillMode, 1);
    EXPECT_FALSE(child<QWidget>(&setter, "frame_ColorBar")->isHidden());
    auto *serial = child<QComboBox>(&setter, "com_SerialMode");
    EXPECT_EQ(serial->itemText(0), QStringLiteral("字母"));
    EXPECT_EQ(serial->itemText(1), QStringLiteral("数字"));
}

TEST(LedCabinetSettings, TheColourListIsClearedAndAddedToAndLoadsAgain)
{
    ZBoxBodySetter setter;
    st_BoxBodyMediaStru record;
    record.fillMode = 1;
    record.colorBar = QStringLiteral("#ff0000,,nonsense,#00ff00");
    setter.setInfo(record);
    auto *swatches = child<QWidget>(&setter, "widget_Color");
    EXPECT_EQ(swatches->findChildren<QPushButton *>().size(), 2) << "empty and unknown names get no swatch";
    child<QPushButton>(&setter, "btn_Clear")->click();
    EXPECT_TRUE(setter.getInfo()->colorBar.isEmpty());
    EXPECT_TRUE(swatches->findChildren<QPushButton *>().isEmpty());
    {
        ColourDialogAnswer take{QColor(0x12, 0xab, 0xef, 128)};
        child<QPushButton>(&setter, "btn_Add")->click();
        ASSERT_EQ(take.starts.size(), 1);
        EXPECT_EQ(take.starts.at(0), QColor(Qt::white)) << "the colour dialog always starts white";
    }
    EXPECT_EQ(setter.getInfo()->colorBar, QStringLiteral(",#12abef"));
    {
        ColourDialogAnswer cancel{QColor()};
        child<QPushButton>(&setter, "btn_Add")->click();
    }
    EXPECT_EQ(setter.getInfo()->colorBar, QStringLiteral(",#12abef")) << "a cancelled pick adds nothing";
    ZBoxBodySetter reloaded;
    reloaded.setInfo(*setter.getInfo());
    const QList<QPushButton *> shown = child<QWidget>(&reloaded, "widget_Color")->findChildren<QPushButton *>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0)->styleSheet(), QStringLiteral("QPushButton::enabled{border:1px solid #939393;border-radius:2px;"
                                                         "background:rgb(18,171,239);}"));
}

TEST(LedCabinetSettings, ColourButtonsTakeOnlyAcceptedColours)
{
    ZBoxBodySetter setter;
    st_BoxBodyMediaStru record;
    setter.setInfo(record);
    auto *ring = child<QPushButton>(&setter, "color_Ring");
    const QString before = ring->styleSheet();
    EXPECT_EQ(before, QStringLiteral("QPushButton::enabled{border:1px solid #939393;border-radius:2px;"
                                     "background:rgb(230,230,62);}"));
    {
        ColourDialogAnswer cancel{QColor()};
        ring->click();
    }
    EXPECT_EQ(ring->styleSheet(), before);
    EXPECT_EQ(setter.getInfo()->ringColor, record.ringColor);
    ColourDialogAnswer take{QColor(1, 2, 3)};
    ring->click();
    child<QPushButton>(&setter, "color_odd")->click();
    EXPECT_EQ(setter.getInfo()->ringColor, QColor(1, 2, 3));
    EXPECT_EQ(setter.getInfo()->oddColor, QColor(1, 2, 3));
    EXPECT_EQ(take.starts, QList<QColor>({Qt::white, Qt::white}));
}

QLinearGradient gradientOf(const QBrush &brush)
{
    const QGradient *gradient = brush.gradient();
    EXPECT_TRUE(gradient && gradient->type() == QGradient::LinearGradient);
    return gradient ? *static_cast<const QLinearGradient *>(gradient) : QLinearGradient();
}

TEST(LedCabinetSettings, OnlyTheStopsOrTheAngleRebuildTheGradient)
{
    using ColorfulWord::ZColorfulWord;
    const QGradientStops stops{{0.0, QColor(Qt::red)}, {1.0, QColor(Qt::blue)}};
    st_BoxBodyMediaStru flat;
    flat.fillMode = 2;
    flat.brush = QBrush(ZColorfulWord::makeLinearGradient(QRect(0, 0, 1920, 1080), stops, 0));
    ZBoxBodySetter kept;
    kept.setInfo(flat);
    EXPECT_EQ(kept.getInfo()->brush, flat.brush) << "a gradient at 0 degrees loads untouched";

    st_BoxBodyMediaStru tilted = flat;
    tilted.brush = QBrush(ZColorfulWord::makeLinearGradient(QRect(0, 0, 500, 500), stops, 45));
    ZBoxBodySetter rebuilt;
    rebuilt.setInfo(tilted);
    EXPECT_EQ(gradientOf(rebuilt.getInfo()->brush),
              ZColorfulWord::makeLinearGradient(QRect(0, 0, 1920, 1080), stops, 45))
        << "45 degrees: rebuilt over the record's own size";

    const QBrush before = kept.getInfo()->brush;
    child<QSpinBox>(&kept, "spinBox_width")->setValue(1000);
    EXPECT_EQ(kept.getInfo()->brush, before) << "a size change keeps the brush";
    child<QSpinBox>(&kept, "gradient_angle")->setValue(90);
    EXPECT_EQ(gradientOf(kept.getInfo()->brush), ZColorfulWord::makeLinearGradient(QRect(0, 0, 1000, 1080), stops, 90));
}

TEST(LedCabinetSettings, LoadingSetsTheFlagsWithoutTheirReactionsAndClicksWriteThem)
{
    ZBoxBodySetter setter;
    st_BoxBodyMediaStru record;
    record.enRing = true;
    record.enSerial = false;
    setter.setInfo(record);
    auto *ring = child<QAbstractButton>(&setter, "btn_EnRing");
    EXPECT_TRUE(ring->isChecked());
    EXPECT_FALSE(child<QAbstractButton>(&setter, "btn_EnSerial")->isChecked());
    EXPECT_TRUE(setter.getInfo()->enRing);
    ring->click();
    EXPECT_FALSE(setter.getInfo()->enRing);
    child<QSpinBox>(&setter, "spinFont_Serial")->setValue(12);
    child<QComboBox>(&setter, "com_SerialMode")->setCurrentIndex(1);
    EXPECT_EQ(setter.getInfo()->serialFontSize, 12);
    EXPECT_EQ(setter.getInfo()->serialMode, 1);
}

} // namespace
