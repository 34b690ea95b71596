// The table bodies of the effect kinds on the real property page and engine: a control's change
// stores at the kind's scale and goes out as the whole list through the file item's command, the
// page's reload shows it again; loads convert as each kind's row says and announce nothing.

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "effectpage.h"
#include "rectsengine.h"
#include "surfaces/effectpanels/zcoloreffectformbody.h"
#include "surfaces/effectpanels/zeffectcolorrow.h"
#include "surfaces/effectpanels/zeffectformbody.h"
#include "surfaces/effectpanels/zeffectpanelbase.h"
#include "surfaces/effectpanels/zeffectpanelbody.h"
#include "surfaces/effectpanels/zloopscrolleffectbody.h"
#include "surfaces/effectpanels/zmarqueeeffectbody.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zmessages.h"

using namespace rectstest;

namespace {

struct KindKeys
{
    int kind;
    const char *className;
    QStringList keys;
};

QStringList seniorKeys()
{
    QStringList keys;
    for (int point = 0; point < 5; ++point)
        for (const char *part : {"r", "g", "b"})
            keys << QStringLiteral("p%1_%2").arg(point).arg(QLatin1String(part));
    return keys;
}

const QList<KindKeys> &kindKeys()
{
    static const QList<KindKeys> table = {
        {11, "ZFisheyeEffectPanelBody", {"centerx", "centery", "radius", "amount"}},
        {25, "ZHSLAEffectPanelBody", {"bright", "saturation", "contrast"}},
        {31, "ZLoopScrollEffectBody", {"period", "rollWay", "clockwise"}},
        {15, "ZMagnifyEffectPanelBody", {"centerx", "centery", "size", "mag", "featheramount"}},
        {28, "ZMarqueeEffectBody", {"colorList", "period", "clockwise", "borderwidth", "singleLength"}},
        {1, "ZMatteEffectPanelBody", {"r", "g", "b", "range"}},
        {3, "ZMirrorEffectPanelBody", {"bx", "by"}},
        {9, "ZMosaicEffectPanelBody", {"left", "bottom", "width", "height", "ph", "pv"}},
        {23, "ZOffsetEffectPanelBody", {"offx", "offy", "blend"}},
        {21, "ZScaleshakeEffectPanelBody", {"period", "intensity"}},
        {19, "ZScreenblinkEffectPanelBody", {"r", "g", "b", "period", "duration", "gradual"}},
        {29, "ZSeniorRGBEffectPanelBody", seniorKeys()},
        {27, "ZShadowEffectPanelBody", {"r", "g", "b", "a", "size", "gram", "angle", "distance"}},
        {12, "ZSwirlEffectPanelBody", {"cx", "cy", "r", "angle"}},
        {20, "ZWaveEffectPanelBody", {"period", "x", "y"}},
    };
    return table;
}

// Sets a control by its kind, as a person's edit ends.
void setControl(QWidget *control, double value)
{
    if (auto *slider = qobject_cast<QAbstractSlider *>(control))
        slider->setValue(int(value));
    else if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setValue(int(value));
    else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(control))
        decimal->setValue(value);
}

double controlValue(QWidget *control)
{
    if (auto *slider = qobject_cast<QAbstractSlider *>(control))
        return slider->value();
    if (auto *spin = qobject_cast<QSpinBox *>(control))
        return spin->value();
    if (auto *decimal = qobject_cast<QDoubleSpinBox *>(control))
        return decimal->value();
    return std::numeric_limits<double>::quiet_NaN();
}

QVariant valueOf(const RenderEffectParams &params, const QString &name)
{
    for (const RenderEffectParam &param : params)
        if (param.name == name)
            return param.value;
    return QVariant();
}

int typeCodeOf(const RenderEffectParams &params, const QString &name)
{
    for (const RenderEffectParam &param : params)
        if (param.name == name)
            return param.type;
    return -1;
}

// Accepts the next colour dialog with the colour once it is up (null colour: cancels it).
void answerColorDialog(const QColor &color)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, color] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (!color.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(color);
        dialog->accept();
    });
    timer->start();
}

// The page follows the file from the start
class EffectBodies : public EffectPage
{
protected:
    void SetUp() override
    {
        EffectPage::SetUp();
        zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false);
    }

    // The page's panel of the kind, the effect added to the file first.
    ZEffectPanelBase *panelOf(int kind)
    {
        if (!file->renderRect()->renderEffectObj(kind)) {
            file->addEffectToFile(kind, {});
            QCoreApplication::sendPostedEvents();
        }
        return page->panelOf(kind);
    }
    RenderEffectParams applied(int kind) { return file->renderRect()->renderEffectObj(kind)->getParams(); }
};

} // namespace

TEST_F(EffectBodies, EveryKindHasItsBodyAndTheCatalogueEveryKeyOfIt)
{
    for (const KindKeys &k : kindKeys()) {
        ASSERT_TRUE(g_EffectPanelBodyCreators.contains(k.kind)) << k.kind;
        std::unique_ptr<ZEffectPanelBody> body(g_EffectPanelBodyCreators.value(k.kind)());
        EXPECT_STREQ(body->metaObject()->className(), k.className);
        EXPECT_EQ(body->objectName(), QString::fromLatin1(k.className));
        EXPECT_EQ(body->parentWidget(), nullptr);
        const RenderEffectParams defaults = effectDefaultParams(k.kind);
        for (const QString &key : k.keys)
            EXPECT_NE(typeCodeOf(defaults, key), -1) << k.className << " lacks " << key.toStdString();
        // A typed decimal counts once the edit ends; integer spin boxes count every digit
        for (QDoubleSpinBox *decimal : body->findChildren<QDoubleSpinBox *>())
            EXPECT_FALSE(decimal->keyboardTracking()) << k.className;
        for (QSpinBox *spin : body->findChildren<QSpinBox *>())
            EXPECT_TRUE(spin->keyboardTracking()) << k.className;
    }
    // Outside a host panel the captions keep the form's 75
    std::unique_ptr<ZEffectPanelBody> fisheye(g_EffectPanelBodyCreators.value(11)());
    EXPECT_EQ(fisheye->findChild<QLabel *>(QStringLiteral("label_2"))->maximumWidth(), 75);
    EXPECT_EQ(fisheye->findChild<QLabel *>(QStringLiteral("label_2"))->text(), QString::fromUtf8("中心点X："));
}

TEST_F(EffectBodies, TheOffsetStoresAndAnnouncesAlsoUnbound)
{
    ZEffectPanelBase loose(23);
    loose.setParams(effectDefaultParams(23));
    QSignalSpy changes(loose.body(), &ZEffectPanelBody::paramChanged);
    loose.body()->findChild<QSlider *>(QStringLiteral("slider_blend"))->setValue(30);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FLOAT_EQ(effectParamFloat(loose.body()->paramsOf(), QStringLiteral("blend")), 0.3f);
    // Another unbound body changes nothing and stays silent
    ZEffectPanelBase swirl(12);
    swirl.setParams(effectDefaultParams(12));
    QSignalSpy silent(swirl.body(), &ZEffectPanelBody::paramChanged);
    swirl.body()->findChild<QSlider *>(QStringLiteral("slider_y"))->setValue(30);
    EXPECT_EQ(silent.count(), 0);
    EXPECT_EQ(swirl.body()->paramsOf(), effectDefaultParams(12));
    // Restore while unbound does nothing either
    swirl.restoreButton()->click();
    EXPECT_EQ(swirl.body()->paramsOf(), effectDefaultParams(12));
}

TEST_F(EffectBodies, AControlStoresAtTheKindsScaleAndTheCommandsReloadShowsIt)
{
    struct Case
    {
        int kind;
        const char *control;
        double value;
        const char *key;
        int type; // QMetaType of the stored value
        double stored;
        const char *other; // the pair's other control, which waits for the reload
    };
    const int F = QMetaType::Float;
    const int D = QMetaType::Double;
    const int I = QMetaType::Int;
    const Case cases[] = {
        {25, "slider_BH", -100, "saturation", F, 0.0, "spin_BH"},
        {25, "slider_BH", 100, "saturation", F, 1.0, "spin_BH"},
        {25, "slider_BH", 0, "saturation", F, 0.5, "spin_BH"},
        {25, "spin_DB", 37, "contrast", F, 0.685, "slider_DB"},
        {11, "slider_Shuliang", 250, "amount", F, 2.5, "doubleSpin_shualing"},
        {11, "doubleSpin_shualing", 2.25, "amount", D, 2.25, "slider_Shuliang"},
        {11, "slider_Banjing", 37, "radius", F, 0.37, "spin_Banjng"},
        {15, "slider_feather", 100, "featheramount", F, 0.05, "spin_feather"},
        {15, "doubleSpin_mag", 3.5, "mag", D, 3.5, "slider_mag"},
        {9, "slider_ph", 8, "ph", F, 0.125, "spin_ph"},
        {9, "spin_width", 35, "width", F, 0.35, "slider_width"},
        {21, "slider_period", 0, "period", F, 5500, "spin_period"},
        {21, "slider_period", 50, "period", F, 500, "spin_period"},
        {21, "spin_period", 20, "period", F, 3500, "slider_period"},
        {21, "slider_intensity", 40, "intensity", F, 0.4, "dSpinBox_intensity"},
        {21, "dSpinBox_intensity", 0.41, "intensity", D, 0.41, "slider_intensity"},
        {20, "slider_period", 10, "period", F, 4500, "spin_period"},
        {20, "spin_y", 7, "y", F, 0.07, "slider_y"},
        {27, "slider_Size", 150, "size", F, 1.5, "spin_g_3"},
        {27, "spin_g_3", 1.6, "size", D, 1.6, "slider_Size"},
        {27, "slider_angle", 90, "angle", I, 90, "spin_angle"},
        {27, "slider_r", 51, "r", F, 0.2, "spin_r"},
        {12, "spin_angle", -720, "angle", I, -720, "slider_angle"},
        {12, "slider_y", 30, "cy", F, 0.3, "spin_y"},
        {29, "spin_LBB", -5, "p3_b", F, -0.05, nullptr},
        {23, "slider_blend", 30, "blend", F, 0.3, "spin_blend"},
        {19, "slider_period", 60, "period", I, 60, "spin_period"},
        {28, "slider_length", 12, "singleLength", I, 12, "spin_length"},
        {28, "spin_width", 7, "borderwidth", I, 7, "slider_width"},
        {31, "spin_Speed", 37, "period", I, 37, "slider_Speed"},
        {1, "slider_rongcha", 37, "range", F, 0.37, "dSpinBox_rongcha"},
        {1, "dSpinBox_rongcha", 0.5, "range", D, 0.5, "slider_rongcha"},
    };
    // A host panel bound to the file that nothing reloads, next to the page's own
    QMap<int, std::shared_ptr<ZEffectPanelBase>> bound;
    for (const Case &c : cases) {
        const QString where = QStringLiteral("%1 %2 %3").arg(c.kind).arg(QLatin1String(c.control)).arg(c.value);
        ZEffectPanelBase *pagePanel = panelOf(c.kind);
        ASSERT_NE(pagePanel, nullptr) << where.toStdString();
        if (!bound.contains(c.kind)) {
            bound.insert(c.kind, std::make_shared<ZEffectPanelBase>(c.kind));
            bound.value(c.kind)->setFileItem(file);
        }
        ZEffectPanelBase *panel = bound.value(c.kind).get();
        panel->setParams(applied(c.kind));
        ZEffectPanelBody *body = panel->body();
        ASSERT_NE(body, nullptr) << where.toStdString();
        auto *control = body->findChild<QWidget *>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << where.toStdString();
        QWidget *other = c.other ? body->findChild<QWidget *>(QString::fromLatin1(c.other)) : nullptr;
        if (controlValue(control) == c.value) {
            setControl(control, c.value == 0 ? 1 : 0);
            panel->setParams(applied(c.kind));
        }
        const int typeCode = typeCodeOf(applied(c.kind), QString::fromLatin1(c.key));
        const double otherBefore = other ? controlValue(other) : 0;
        QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
        setControl(control, c.value);
        EXPECT_EQ(changes.count(), 1) << where.toStdString();
        const QVariant stored = valueOf(body->paramsOf(), QString::fromLatin1(c.key));
        EXPECT_EQ(stored.userType(), c.type) << where.toStdString();
        EXPECT_NEAR(stored.toDouble(), c.stored, 1e-6) << where.toStdString();
        if (other)
            EXPECT_EQ(controlValue(other), otherBefore) << where.toStdString() << ": the other control waits";
        // The whole list went out as the file's command: the effect object holds it, same type code
        QCoreApplication::sendPostedEvents();
        const RenderEffectParams now = applied(c.kind);
        EXPECT_NEAR(valueOf(now, QString::fromLatin1(c.key)).toDouble(), c.stored, 1e-6) << where.toStdString();
        EXPECT_EQ(typeCodeOf(now, QString::fromLatin1(c.key)), typeCode) << where.toStdString();
        EXPECT_EQ(now.size(), effectDefaultParams(c.kind).size()) << where.toStdString();
        // The page's reload shows it in both controls of its panel
        auto *shown = pagePanel->body()->findChild<QWidget *>(QString::fromLatin1(c.control));
        EXPECT_NEAR(controlValue(shown), c.value, 1e-9) << where.toStdString();
        if (other) {
            panel->setParams(now);
            EXPECT_NE(controlValue(other), otherBefore) << where.toStdString() << ": in step at the next load";
            EXPECT_NEAR(controlValue(pagePanel->body()->findChild<QWidget *>(QString::fromLatin1(c.other))),
                        controlValue(other), 1e-9)
                << where.toStdString();
        }
        EXPECT_EQ(changes.count(), 1) << where.toStdString() << ": the reload announces nothing";
    }
}

// A reload leaves the boxes that already show their value alone, but a box the operator is typing
// in shows its value again, as a set value always did
TEST_F(EffectBodies, AReloadRewritesAHalfTypedBoxAndShowsThePairsNewValue)
{
    ZEffectPanelBase *panel = panelOf(27);
    ASSERT_NE(panel, nullptr);
    page->show();
    QApplication::setActiveWindow(page.get());
    auto *slider = panel->body()->findChild<QSlider *>(QStringLiteral("slider_distance"));
    auto *distance = panel->body()->findChild<QSpinBox *>(QStringLiteral("spin_diatance"));
    auto *angle = panel->body()->findChild<QSpinBox *>(QStringLiteral("spin_angle"));
    ASSERT_TRUE(slider && distance && angle);
    slider->setValue(42);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(distance->value(), 42) << "the pair's box waits for the reload, which came";
    EXPECT_EQ(distance->text(), QStringLiteral("42"));

    angle->setFocus();
    ASSERT_TRUE(angle->hasFocus());
    const int shown = angle->value();
    auto *typing = angle->findChild<QLineEdit *>();
    ASSERT_NE(typing, nullptr);
    typing->setText(QString());
    ASSERT_EQ(angle->value(), shown) << "an empty box keeps its value";
    QSignalSpy changes(panel->body(), &ZEffectPanelBody::paramChanged);
    file->modifyEffectParams(27, applied(27));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(angle->text(), QString::number(shown)) << "the load wrote the value over the half-typed text";
    EXPECT_EQ(changes.count(), 0) << "loads emit nothing";
    slider->setValue(43);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(distance->text(), QStringLiteral("43"));
    EXPECT_EQ(angle->text(), QString::number(shown));
}

// A load of the list the body already holds sets only the controls that may not show it; a
// control moved while unbound, or a value written into the list by name, must still be shown
TEST_F(EffectBodies, ALoadOfTheHeldListStillShowsWhatTheControlsLost)
{
    ZEffectPanelBase *panel = panelOf(27);
    ASSERT_NE(panel, nullptr);
    auto *slider = panel->body()->findChild<QSlider *>(QStringLiteral("slider_distance"));
    auto *distance = panel->body()->findChild<QSpinBox *>(QStringLiteral("spin_diatance"));
    auto *angle = panel->body()->findChild<QSlider *>(QStringLiteral("slider_angle"));
    auto *angleBox = panel->body()->findChild<QSpinBox *>(QStringLiteral("spin_angle"));
    ASSERT_TRUE(slider && distance && angle && angleBox);
    slider->setValue(42);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(distance->value(), 42);

    // Unbound, a move stores nothing: the next load of the same list puts both controls back
    const int angleShown = int(valueOf(applied(27), QStringLiteral("angle")).toFloat());
    ASSERT_EQ(angle->value(), angleShown);
    panel->setFileItem(nullptr);
    angle->setValue((angleShown + 7) % 360);
    angleBox->setValue((angleShown + 11) % 360);
    ASSERT_EQ(valueOf(panel->body()->paramsOf(), QStringLiteral("angle")), valueOf(applied(27), QStringLiteral("angle")));
    panel->setFileItem(file);
    panel->setParams(applied(27));
    EXPECT_EQ(angle->value(), angleShown);
    EXPECT_EQ(angleBox->value(), angleShown);
    EXPECT_EQ(distance->value(), 42) << "the control already showing its value keeps it";

    // A value written by name goes out; the reload, equal to the body's list, shows it
    QSignalSpy changes(panel->body(), &ZEffectPanelBody::paramChanged);
    panel->body()->onParamValueChanged(QStringLiteral("distance"), 120);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(valueOf(applied(27), QStringLiteral("distance")).toInt(), 120);
    EXPECT_EQ(slider->value(), 120);
    EXPECT_EQ(distance->value(), 120);
    EXPECT_EQ(distance->text(), QStringLiteral("120"));
}

// The box a reload gives a new value is painted again with it, its line edit among it
TEST_F(EffectBodies, TheBoxOfAReloadsNewValueIsPaintedAgain)
{
    ZEffectPanelBase *panel = panelOf(27);
    ASSERT_NE(panel, nullptr);
    page->resize(700, 2000);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    auto *slider = panel->body()->findChild<QSlider *>(QStringLiteral("slider_distance"));
    auto *distance = panel->body()->findChild<QSpinBox *>(QStringLiteral("spin_diatance"));
    ASSERT_TRUE(slider && distance);
    QWidget *edit = distance->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    ASSERT_FALSE(distance->visibleRegion().isEmpty()) << "the box is in view";
    struct PaintCount : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } paints;
    edit->installEventFilter(&paints);
    // The paints already asked for happen first
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    paints.count = 0;
    slider->setValue(slider->value() == 42 ? 43 : 42);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(distance->value(), slider->value());
    EXPECT_TRUE(QTest::qWaitFor([&paints] { return paints.count > 0; }, 2000)) << "the new text reached the screen";
    EXPECT_TRUE(distance->updatesEnabled() && edit->updatesEnabled());
}

TEST_F(EffectBodies, LoadsConvertAsEachKindsRowSays)
{
    const float missing = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int kind;
        const char *key;
        float stored; // infinity: the key removed
        QList<QPair<const char *, double>> shown;
    };
    const QList<Case> cases = {
        {11, "radius", 0.375f, {{"slider_Banjing", 37}, {"spin_Banjng", 37}}},
        {11, "radius", 0.8f, {{"slider_Banjing", 50}, {"spin_Banjng", 50}}},
        {11, "centerx", 0.125f, {{"slider_centerx", 13}, {"spin_centerx", 13}}},
        {11, "amount", 1.234f, {{"slider_Shuliang", 123}, {"doubleSpin_shualing", 1.23}}},
        {11, "amount", 7.0f, {{"slider_Shuliang", 500}, {"doubleSpin_shualing", 5.0}}},
        {11, "amount", missing, {{"slider_Shuliang", 0}, {"doubleSpin_shualing", 0.0}}},
        {25, "contrast", 0.3125f, {{"slider_DB", -37}, {"spin_DB", -37}}},
        {25, "bright", 0.5f, {{"slider_L", 0}, {"spin_L", 0}}},
        {25, "saturation", missing, {{"slider_BH", -100}, {"spin_BH", -100}}},
        {25, "saturation", 1.4f, {{"slider_BH", 100}, {"spin_BH", 100}}},
        {15, "size", 0.125f, {{"slider_size", 12}, {"spin_size", 12}}},
        {15, "size", 0.02f, {{"slider_size", 5}, {"spin_size", 5}}},
        {15, "mag", 2.345f, {{"slider_mag", 235}, {"doubleSpin_mag", 2.35}}},
        {15, "mag", 0.0f, {{"slider_mag", 100}, {"doubleSpin_mag", 1.0}}},
        {15, "featheramount", 0.015625f, {{"slider_feather", 31}, {"spin_feather", 31}}},
        {9, "ph", 0.125f, {{"slider_ph", 8}, {"spin_ph", 8}}},
        {9, "ph", 0.001f, {{"slider_ph", 200}, {"spin_ph", 200}}},
        {9, "pv", 0.0f, {{"slider_pv", 200}, {"spin_pv", 200}}},
        {9, "pv", -0.5f, {{"slider_pv", 200}, {"spin_pv", 200}}},
        {9, "pv", missing, {{"slider_pv", 200}, {"spin_pv", 200}}},
        {9, "pv", nan, {{"slider_pv", 200}, {"spin_pv", 200}}},
        {9, "left", 0.125f, {{"slider_left", 13}, {"spin_left", 13}}},
        {23, "offx", 0.125f, {{"slider_XOffset", 13}, {"spin_XOffset", 13}}},
        {23, "offy", 1.5f, {{"slider_YOffset", 100}, {"spin_YOffset", 100}}},
        {21, "period", 3450.0f, {{"slider_period", 20}, {"spin_period", 20}}},
        {21, "period", missing, {{"slider_period", 50}, {"spin_period", 50}}},
        {21, "period", 6000.0f, {{"slider_period", 0}, {"spin_period", 0}}},
        {21, "intensity", 0.125f, {{"slider_intensity", 13}, {"dSpinBox_intensity", 0.13}}},
        {20, "period", 3050.0f, {{"slider_period", 25}, {"spin_period", 25}}},
        {20, "period", 500.0f, {{"slider_period", 50}, {"spin_period", 50}}},
        {20, "period", 5500.0f, {{"slider_period", 0}, {"spin_period", 0}}},
        {20, "x", 0.25f, {{"slider_x", 25}, {"spin_x", 25}}},
        {12, "angle", -7300.0f, {{"slider_angle", -7200}, {"spin_angle", -7200}}},
        {12, "angle", nan, {{"slider_angle", -7200}, {"spin_angle", -7200}}},
        {12, "r", 0.125f, {{"slider_radius", 12}, {"spin_radius", 12}}},
        {12, "cx", 0.125f, {{"slider_x", 13}, {"spin_x", 13}}},
        {27, "r", 0.5f, {{"slider_r", 128}, {"spin_r", 128}}},
        {27, "a", 0.375f, {{"slider_A", 37}, {"spin_A", 37}}},
        {27, "size", 1.25f, {{"slider_Size", 125}, {"spin_g_3", 1.25}}},
        {27, "size", 0.82f, {{"slider_Size", 82}, {"spin_g_3", 0.82}}},
        {27, "size", missing, {{"slider_Size", 80}, {"spin_g_3", 0.8}}},
        {27, "distance", 250.0f, {{"slider_distance", 200}, {"spin_diatance", 200}}},
        {29, "p2_g", 0.125f, {{"spin_RTG", 13}}},
        {29, "p2_g", -0.625f, {{"spin_RTG", -63}}},
        {29, "p0_r", 1.5f, {{"spin_CeterR", 100}}},
        {19, "r", 0.5f, {{"slider_red", 128}, {"spin_red", 128}}},
        {19, "duration", 37.9f, {{"slider_durration", 37}, {"spin_durration", 37}}},
        {19, "gradual", 80.0f, {{"slider_gradual", 50}, {"spin_gradual", 50}}},
        {1, "r", 0.5f, {{"slider_red", 128}, {"spin_red", 128}}},
        {1, "range", 0.299f, {{"slider_rongcha", 29}, {"dSpinBox_rongcha", 0.3}}},
        {1, "range", 0.29f, {{"slider_rongcha", 29}, {"dSpinBox_rongcha", 0.29}}},
        {28, "singleLength", 12.9f, {{"slider_length", 12}, {"spin_length", 12}}},
        {28, "singleLength", 0.0f, {{"slider_length", 1}, {"spin_length", 1}}},
        {31, "period", 37.9f, {{"slider_Speed", 37}, {"spin_Speed", 37}}},
        {31, "period", 250.0f, {{"slider_Speed", 100}, {"spin_Speed", 100}}},
    };
    for (const Case &c : cases) {
        const QString where = QStringLiteral("%1 %2 %3").arg(c.kind).arg(QLatin1String(c.key)).arg(double(c.stored));
        ZEffectPanelBase *panel = panelOf(c.kind);
        ASSERT_NE(panel, nullptr) << where.toStdString();
        RenderEffectParams params = effectDefaultParams(c.kind);
        if (c.stored == missing) {
            for (int i = params.size() - 1; i >= 0; --i)
                if (params.at(i).name == QLatin1String(c.key))
                    params.removeAt(i);
        } else {
            setRenderEffectParamValue(params, QString::fromLatin1(c.key), c.stored);
        }
        QSignalSpy changes(panel->body(), &ZEffectPanelBody::paramChanged);
        panel->setParams(params);
        EXPECT_EQ(changes.count(), 0) << where.toStdString() << ": a load announces nothing";
        for (const auto &shown : c.shown) {
            auto *control = panel->body()->findChild<QWidget *>(QString::fromLatin1(shown.first));
            ASSERT_NE(control, nullptr) << shown.first;
            EXPECT_NEAR(controlValue(control), shown.second, 1e-9) << where.toStdString() << " " << shown.first;
        }
        EXPECT_EQ(panel->body()->paramsOf(), params) << "the body keeps the loaded list";
    }
}

TEST_F(EffectBodies, EveryPositionOfEveryControlSurvivesStoreAndReload)
{
    for (const KindKeys &k : kindKeys()) {
        ZEffectPanelBase *panel = panelOf(k.kind);
        ASSERT_NE(panel, nullptr) << k.className;
        auto *body = qobject_cast<ZEffectFormBody *>(panel->body());
        ASSERT_NE(body, nullptr) << k.className;
        // A second body of the kind takes every stored list as a load
        std::unique_ptr<ZEffectPanelBody> reader(g_EffectPanelBodyCreators.value(k.kind)());
        QList<QWidget *> controls;
        for (QWidget *w : body->findChildren<QWidget *>())
            if (!w->objectName().isEmpty() && (qobject_cast<QAbstractSlider *>(w) || qobject_cast<QAbstractSpinBox *>(w)))
                controls << w;
        // Check buttons: both states
        for (auto *check : body->findChildren<ZUILIB::ZToolButton *>()) {
            if (!check->isCheckable() || check->objectName().isEmpty())
                continue;
            auto *readBack = reader->findChild<ZUILIB::ZToolButton *>(check->objectName());
            ASSERT_NE(readBack, nullptr);
            for (int i = 0; i < 2; ++i) {
                check->click();
                reader->loadParams(body->paramsOf());
                ASSERT_EQ(readBack->isChecked(), check->isChecked()) << k.className;
            }
        }
        for (QWidget *control : qAsConst(controls)) {
            const QString name = control->objectName();
            auto *readBack = reader->findChild<QWidget *>(name);
            ASSERT_NE(readBack, nullptr);
            double low = 0, high = 0, step = 1;
            if (auto *slider = qobject_cast<QAbstractSlider *>(control)) {
                low = slider->minimum();
                high = slider->maximum();
            } else if (auto *spin = qobject_cast<QSpinBox *>(control)) {
                low = spin->minimum();
                high = spin->maximum();
            } else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(control)) {
                low = decimal->minimum();
                high = decimal->maximum();
                step = 0.01;
            }
            const int steps = int(std::lround((high - low) / step));
            for (int i = 0; i <= steps; ++i) {
                const double value = low + i * step;
                setControl(control, value);
                reader->loadParams(body->paramsOf());
                ASSERT_NEAR(controlValue(readBack), controlValue(control), 1e-9)
                    << k.className << " " << name.toStdString() << " at " << value;
            }
        }
        // What the body stored reached the effect: the page reloads the last list
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(applied(k.kind), body->paramsOf()) << k.className;
    }
}

TEST_F(EffectBodies, TheScrollDirectionMapsOntoAxisAndSense)
{
    ZEffectPanelBase *panel = panelOf(31);
    ASSERT_NE(panel, nullptr);
    auto *body = qobject_cast<ZLoopScrollEffectBody *>(panel->body());
    ASSERT_NE(body, nullptr);
    auto *combo = body->findChild<QComboBox *>(QStringLiteral("comboBox"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), QString::fromUtf8("向下"));
    const struct
    {
        int index;
        int rollWay;
        bool clockwise;
    } ways[] = {{0, 1, true}, {1, 1, false}, {2, 2, true}, {3, 2, false}};
    for (const auto &w : ways) {
        RenderEffectParams params = effectDefaultParams(31);
        setRenderEffectParamValue(params, QStringLiteral("rollWay"), w.rollWay);
        setRenderEffectParamValue(params, QStringLiteral("clockwise"), w.clockwise);
        panel->setParams(params);
        EXPECT_EQ(combo->currentIndex(), w.index);
    }
    for (const auto &w : {ways[2], ways[1], ways[0], ways[3]}) {
        QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
        combo->setCurrentIndex(w.index);
        EXPECT_EQ(changes.count(), 1) << "one emission per choice";
        EXPECT_EQ(valueOf(body->paramsOf(), QStringLiteral("rollWay")), QVariant(w.rollWay));
        EXPECT_EQ(valueOf(body->paramsOf(), QStringLiteral("clockwise")), QVariant(w.clockwise));
        EXPECT_EQ(valueOf(applied(31), QStringLiteral("rollWay")).toInt(), w.rollWay);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(combo->currentIndex(), w.index) << "the reload shows the choice";
    }
    panel->setParams({RenderEffectParam(QStringLiteral("period"), 2, 5)});
    EXPECT_EQ(combo->currentIndex(), 3) << "neither key: down";

    // A control blocked before a load stays blocked; the others are free again
    combo->blockSignals(true);
    auto *speed = body->findChild<QSpinBox *>(QStringLiteral("spin_Speed"));
    panel->setParams(effectDefaultParams(31));
    EXPECT_TRUE(combo->signalsBlocked());
    EXPECT_FALSE(speed->signalsBlocked());
    combo->blockSignals(false);
}

TEST_F(EffectBodies, TheMirrorsButtonsStoreTheirCheckedState)
{
    ZEffectPanelBase *panel = panelOf(3);
    ASSERT_NE(panel, nullptr);
    auto *h = panel->body()->findChild<ZUILIB::ZToolButton *>(QStringLiteral("checkBox_H"));
    auto *v = panel->body()->findChild<ZUILIB::ZToolButton *>(QStringLiteral("checkBox_V"));
    ASSERT_TRUE(h && v);
    EXPECT_EQ(h->text(), QString::fromUtf8("水平"));
    EXPECT_TRUE(h->isChecked()) << "the catalogue's horizontal flip";
    EXPECT_FALSE(v->isChecked());
    QSignalSpy changes(panel->body(), &ZEffectPanelBody::paramChanged);
    v->click();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(valueOf(panel->body()->paramsOf(), QStringLiteral("by")), QVariant(true));
    EXPECT_TRUE(valueOf(applied(3), QStringLiteral("by")).toBool());
    QCoreApplication::sendPostedEvents();
    v->click();
    EXPECT_EQ(valueOf(panel->body()->paramsOf(), QStringLiteral("by")), QVariant(false));

    // 1 loads checked, 0 and a missing key unchecked, without a word
    changes.clear();
    panel->setParams({RenderEffectParam(QStringLiteral("bx"), 2, 1)});
    EXPECT_TRUE(h->isChecked());
    EXPECT_FALSE(v->isChecked());
    panel->setParams({RenderEffectParam(QStringLiteral("bx"), 2, 0), RenderEffectParam(QStringLiteral("by"), 1, true)});
    EXPECT_FALSE(h->isChecked());
    EXPECT_TRUE(v->isChecked());
    EXPECT_EQ(changes.count(), 0);

    // Unbound, a click still stores and announces (the header panel ignores it)
    ZEffectPanelBase loose(3);
    loose.setParams(effectDefaultParams(3));
    auto *looseV = loose.body()->findChild<ZUILIB::ZToolButton *>(QStringLiteral("checkBox_V"));
    QSignalSpy looseChanges(loose.body(), &ZEffectPanelBody::paramChanged);
    looseV->click();
    EXPECT_EQ(looseChanges.count(), 1);
    EXPECT_EQ(valueOf(loose.body()->paramsOf(), QStringLiteral("by")), QVariant(true));
}

TEST_F(EffectBodies, RestoreSendsTheCatalogueDefaultsForEveryKind)
{
    for (const KindKeys &k : kindKeys()) {
        ZEffectPanelBase *panel = panelOf(k.kind);
        ASSERT_NE(panel, nullptr);
        RenderEffectParams changed = effectDefaultParams(k.kind);
        for (RenderEffectParam &param : changed)
            if (k.keys.contains(param.name) && param.value.userType() != QMetaType::QString)
                param.value = param.value.userType() == QMetaType::Bool ? QVariant(!param.value.toBool())
                                                                         : QVariant(param.value.toFloat() + 0.25f);
        file->modifyEffectParams(k.kind, changed);
        QCoreApplication::sendPostedEvents();
        int differing = 0;
        for (const QString &key : k.keys)
            differing += valueOf(applied(k.kind), key) != valueOf(effectDefaultParams(k.kind), key) ? 1 : 0;
        ASSERT_GT(differing, 0) << k.className;
        panel->restoreButton()->click();
        QCoreApplication::sendPostedEvents();
        const RenderEffectParams defaults = effectDefaultParams(k.kind);
        for (const QString &key : k.keys) {
            EXPECT_EQ(valueOf(applied(k.kind), key), valueOf(defaults, key)) << k.className << " " << key.toStdString();
            EXPECT_EQ(valueOf(panel->body()->paramsOf(), key), valueOf(defaults, key))
                << k.className << " " << key.toStdString() << ": reloaded";
        }
    }
}

TEST_F(EffectBodies, TheSeniorRgbKeepsItsOwnLabelWidthsInTheHostPanel)
{
    ZEffectPanelBase *panel = panelOf(29);
    ASSERT_NE(panel, nullptr);
    const QList<QSpinBox *> spins = panel->body()->findChildren<QSpinBox *>();
    ASSERT_EQ(spins.size(), 15);
    for (QSpinBox *spin : spins) {
        EXPECT_EQ(spin->minimumSize(), QSize(50, 22));
        EXPECT_EQ(spin->maximumSize(), QSize(50, 22));
        EXPECT_EQ(spin->minimum(), -100);
        EXPECT_EQ(spin->maximum(), 100);
    }
    EXPECT_EQ(panel->body()->findChild<QLabel *>(QStringLiteral("label_2"))->width(), 100);
    EXPECT_EQ(panel->body()->findChild<QLabel *>(QStringLiteral("label_37"))->maximumWidth(), 20);
    EXPECT_EQ(panel->body()->findChild<QLabel *>(QStringLiteral("label_37"))->text(), QStringLiteral("B"));
    // Other kinds' captions take the host panel's 100
    ZEffectPanelBase *wave = panelOf(20);
    EXPECT_EQ(wave->body()->findChild<QLabel *>(QStringLiteral("label_2"))->maximumWidth(), 100);
}

TEST_F(EffectBodies, TheMarqueeKeepsItsSwatchesForTheSameTextAndFile)
{
    ZEffectPanelBase *panel = panelOf(28);
    ASSERT_NE(panel, nullptr);
    auto *body = qobject_cast<ZMarqueeEffectBody *>(panel->body());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->swatches().size(), 3) << "the catalogue's three colours";
    EXPECT_TRUE(body->counterButton()->isChecked()) << "clockwise true: 逆时针";
    body->clockwiseButton()->click();
    EXPECT_EQ(valueOf(applied(28), QStringLiteral("clockwise")), QVariant(false));
    QCoreApplication::sendPostedEvents();

    // Clearing writes the empty text; adding red makes ",#ff0000" with one swatch that stays
    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    body->clearButton()->click();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(body->swatches().isEmpty());
    EXPECT_EQ(valueOf(applied(28), QStringLiteral("colorList")).toString(), QString());
    QCoreApplication::sendPostedEvents();
    answerColorDialog(Qt::red);
    body->addButton()->click();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(valueOf(body->paramsOf(), QStringLiteral("colorList")).toString(), QStringLiteral(",#ff0000"));
    ASSERT_EQ(body->swatches().size(), 1);
    QPointer<QPushButton> red = body->swatches().first();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(body->swatches().size(), 1);
    ASSERT_FALSE(red.isNull()) << "the reload of the same text kept the swatch";
    EXPECT_TRUE(red->styleSheet().contains(QStringLiteral("rgb(255,0,0)")));
    // The same text for another file item builds the swatch again
    const RenderEffectParams added = applied(28);
    panel->setFileItem(nullptr);
    panel->setParams(added);
    ASSERT_EQ(body->swatches().size(), 1);
    EXPECT_TRUE(red.isNull()) << "another file item";
    panel->setFileItem(file);
    panel->setParams(added);
    // A cancelled dialog changes nothing
    answerColorDialog(QColor());
    body->addButton()->click();
    EXPECT_EQ(changes.count(), 2);

    // A list with a bogus and an empty part: two swatches, the text whole
    RenderEffectParams params = effectDefaultParams(28);
    setRenderEffectParamValue(params, QStringLiteral("colorList"), QStringLiteral("#ff0000,bogus,,#00ff00"));
    panel->setParams(params);
    ASSERT_EQ(body->swatches().size(), 2);
    EXPECT_TRUE(body->swatches().at(1)->styleSheet().contains(QStringLiteral("rgb(0,255,0)")));
    EXPECT_EQ(valueOf(body->paramsOf(), QStringLiteral("colorList")).toString(), QStringLiteral("#ff0000,bogus,,#00ff00"));
    // At most 64 swatches from a long list
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QStringLiteral("#0000%1").arg(i, 2, 16, QLatin1Char('0'));
    setRenderEffectParamValue(params, QStringLiteral("colorList"), many.join(QLatin1Char(',')));
    panel->setParams(params);
    EXPECT_EQ(body->swatches().size(), ZMarqueeEffectBody::MaxSwatches);
    // An empty list: 1, 1, 0 and 顺时针
    panel->setParams({});
    EXPECT_EQ(body->findChild<QSpinBox *>(QStringLiteral("spin_length"))->value(), 1);
    EXPECT_EQ(body->findChild<QSpinBox *>(QStringLiteral("spin_speed"))->value(), 1);
    EXPECT_EQ(body->findChild<QSpinBox *>(QStringLiteral("spin_width"))->value(), 0);
    EXPECT_TRUE(body->clockwiseButton()->isChecked());
    EXPECT_FALSE(body->counterButton()->isChecked());

    // Unbound, clearing still writes and announces
    ZEffectPanelBase loose(28);
    loose.setParams(effectDefaultParams(28));
    auto *looseBody = qobject_cast<ZMarqueeEffectBody *>(loose.body());
    QSignalSpy looseChanges(looseBody, &ZEffectPanelBody::paramChanged);
    looseBody->clearButton()->click();
    EXPECT_EQ(looseChanges.count(), 1);
    EXPECT_EQ(valueOf(looseBody->paramsOf(), QStringLiteral("colorList")).toString(), QString());
}

TEST_F(EffectBodies, TheColourRowTakesNamesSlidersAndTheDialog)
{
    for (int kind : {1, 19}) {
        // A bound host panel that nothing reloads (the page reloads its own at once)
        ASSERT_NE(panelOf(kind), nullptr);
        ZEffectPanelBase host(kind);
        host.setFileItem(file);
        host.setParams(applied(kind));
        ZEffectPanelBase *panel = &host;
        auto *body = qobject_cast<ZColorEffectFormBody *>(panel->body());
        ASSERT_NE(body, nullptr);
        QLineEdit *edit = body->colorRow()->colorEdit();
        auto *redSlider = body->findChild<QSlider *>(QStringLiteral("slider_red"));
        auto *greenSlider = body->findChild<QSlider *>(QStringLiteral("slider_green"));
        auto *greenSpin = body->findChild<QSpinBox *>(QStringLiteral("spin_green"));
        auto *redSpin = body->findChild<QSpinBox *>(QStringLiteral("spin_red"));
        QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);

        edit->setText(QStringLiteral("#f00"));
        EXPECT_EQ(changes.count(), 1) << kind;
        EXPECT_EQ(edit->text(), QStringLiteral("#ff0000"));
        EXPECT_EQ(redSpin->value(), 255);
        EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("r")), 1.0f);
        EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("g")), 0.0f);
        EXPECT_FLOAT_EQ(effectParamFloat(applied(kind), QStringLiteral("b")), 0.0f) << "the command ran";
        QCoreApplication::sendPostedEvents();

        changes.clear();
        redSlider->setValue(128);
        EXPECT_EQ(changes.count(), 2) << kind << ": the slider, then the text's colour";
        EXPECT_EQ(edit->text(), QStringLiteral("#800000"));
        EXPECT_EQ(redSpin->value(), 128);
        EXPECT_FLOAT_EQ(effectParamFloat(applied(kind), QStringLiteral("r")), 128.0f / 255.0f);
        EXPECT_TRUE(body->colorRow()->chooseButton()->styleSheet().contains(QStringLiteral("rgb(128,0,0)")));
        QCoreApplication::sendPostedEvents();

        changes.clear();
        greenSpin->setValue(200);
        EXPECT_EQ(changes.count(), 1) << kind << ": a spin box leaves text and button";
        EXPECT_EQ(edit->text(), QStringLiteral("#800000"));
        EXPECT_EQ(greenSlider->value(), 0);
        EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("g")), 200.0f / 255.0f);
        QCoreApplication::sendPostedEvents();

        // The dialog: accepted sets everything, cancelled changes nothing
        changes.clear();
        answerColorDialog(QColor(0x12, 0x34, 0x56));
        body->colorRow()->chooseButton()->click();
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(edit->text(), QStringLiteral("#123456"));
        EXPECT_FLOAT_EQ(effectParamFloat(applied(kind), QStringLiteral("b")), float(0x56) / 255.0f);
        QCoreApplication::sendPostedEvents();
        const RenderEffectParams before = applied(kind);
        answerColorDialog(QColor());
        body->colorRow()->chooseButton()->click();
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(edit->text(), QStringLiteral("#123456"));
        EXPECT_EQ(applied(kind), before);
        // A text that names no colour is ignored
        edit->setText(QStringLiteral("bogus"));
        EXPECT_EQ(changes.count(), 1);
    }

    // Unbound: a typed colour still stores and announces once; a matte slider then does nothing,
    // a blink slider announces and recolours
    for (int kind : {1, 19}) {
        ZEffectPanelBase loose(kind);
        loose.setParams(effectDefaultParams(kind));
        auto *body = qobject_cast<ZColorEffectFormBody *>(loose.body());
        QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
        body->colorRow()->colorEdit()->setText(QStringLiteral("#f00"));
        EXPECT_EQ(changes.count(), 1);
        EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("r")), 1.0f);
        changes.clear();
        body->findChild<QSlider *>(QStringLiteral("slider_red"))->setValue(200);
        EXPECT_EQ(changes.count(), kind == 1 ? 0 : 2) << kind;
        EXPECT_EQ(body->colorRow()->colorEdit()->text(), kind == 1 ? QStringLiteral("#ff0000") : QStringLiteral("#c80000"));
        EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("r")), kind == 1 ? 1.0f : 200.0f / 255.0f);
    }
}
