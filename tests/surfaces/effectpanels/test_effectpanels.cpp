// The effect panels on a real program file item: the page follows the selection and the applied
// effect commands, the header row's buttons run the file item's effect commands, and the row
// bodies write and load their parameters.

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <memory>

#include "effectpage.h"
#include "zvchangerecord.h"
#include "rectsengine.h"
#include "model/media/st_mediainfostru.h"
#include "surfaces/effectpanels/zbordereffectpanelbody.h"
#include "surfaces/effectpanels/zclipeffectpanelbody.h"
#include "surfaces/effectpanels/zcovereffectpanelbody.h"
#include "surfaces/effectpanels/zmaskeffecteditwidget.h"
#include "surfaces/effectpanels/zmaskrenderarea.h"
#include "model/effects/zpicturehandletable.h"
#include "model/show/st_programfileinfostru.h"
#include <QComboBox>
#include <QTest>
#include <QDoubleSpinBox>
#include "surfaces/effectpanels/zcolorfiltereffectpanelbody.h"
#include "surfaces/effectpanels/zeffectcolorrow.h"
#include "surfaces/effectpanels/zeffectpanelbase.h"
#include "surfaces/effectpanels/zeffectpanelbody.h"
#include "model/media/zfilemediaitem.h"
#include "model/media/zmediatypes.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "surfaces/effectpanels/zroweffectpanelbody.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zmessages.h"

using namespace rectstest;

namespace {

class EffectPanels : public EffectPage
{
protected:
    void addEffect(int type)
    {
        file->addEffectToFile(type, {});
        QCoreApplication::sendPostedEvents();
    }
    void select() { zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false); }
    // The file selected and the effect added: its panel's body, null (and a failure) without one
    template <class Body>
    Body *addedBody(int type)
    {
        select();
        addEffect(type);
        ZEffectPanelBase *panel = page->panelOf(type);
        Body *body = panel ? qobject_cast<Body *>(panel->body()) : nullptr;
        EXPECT_NE(body, nullptr) << "no panel body for the effect " << type;
        return body;
    }
    float param(int type, const QString &name)
    {
        return effectParamFloat(file->renderRect()->renderEffectObj(type)->getParams(), name);
    }
};

} // namespace

TEST_F(EffectPanels, TheRegistryHoldsTheRowBodies)
{
    for (int type : {13, 14, 16, 17, 18}) {
        ASSERT_TRUE(g_EffectPanelBodyCreators.contains(type)) << type;
        std::unique_ptr<ZEffectPanelBody> body(g_EffectPanelBodyCreators.value(type)());
        EXPECT_EQ(body->parentWidget(), nullptr);
        EXPECT_TRUE(body->paramsOf().isEmpty());
    }
    EXPECT_FALSE(g_EffectPanelBodyCreators.contains(4)) << "emboss has no body";
}

TEST_F(EffectPanels, TheColourPanelWritesOneParameterPerMoveAndTheReloadShowsIt)
{
    select();
    addEffect(RET_AdjustRGB);
    ZEffectPanelBase *panel = page->panelOf(RET_AdjustRGB);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->nameLabel()->text(), QString::fromUtf8("RGB校色"));
    auto *body = qobject_cast<ZRowEffectPanelBody *>(panel->body());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->slider(0)->objectName(), QStringLiteral("slider_r"));
    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    body->slider(0)->setValue(-37);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(body->paramsOf().at(0).value.userType(), int(QMetaType::Float));
    EXPECT_FLOAT_EQ(body->paramsOf().at(0).value.toFloat(), -0.37f);
    // The modify command ran and its 1297 reloaded both controls
    EXPECT_FLOAT_EQ(param(RET_AdjustRGB, QStringLiteral("r")), -0.37f);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(body->spinBox(0)->value(), -37);

    // The restore button applies the catalogue's defaults
    panel->restoreButton()->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_FLOAT_EQ(param(RET_AdjustRGB, QStringLiteral("r")), 0.0f);
    EXPECT_EQ(body->slider(0)->value(), 0);
}

TEST_F(EffectPanels, LoadingRoundsOrTruncatesAsTheRowSays)
{
    struct Case
    {
        int type;
        const char *name;
        float stored;
        int row;
        int shown;
    };
    const Case cases[] = {
        {RET_Kaleidoscope, "centerx", 0.53f, 0, 53}, {RET_Kaleidoscope, "angleIn", 22.9f, 2, 22},
        {RET_Blur, "sampleSpeed", 2.55f, 0, 25},      {RET_Blur, "sampleSpeed", 2.9f, 0, 29},
        {RET_AdjustRGB, "r", 1.5f, 0, 100},           {RET_BlurZoom, "sampleSpeed", 0.29f, 2, 29},
    };
    for (const Case &c : cases) {
        std::unique_ptr<ZEffectPanelBody> body(g_EffectPanelBodyCreators.value(c.type)());
        auto *rows = qobject_cast<ZRowEffectPanelBody *>(body.get());
        ASSERT_NE(rows, nullptr);
        RenderEffectParams params = effectDefaultParams(c.type);
        setRenderEffectParamValue(params, QString::fromLatin1(c.name), c.stored);
        QSignalSpy changes(rows, &ZEffectPanelBody::paramChanged);
        rows->loadParams(params);
        EXPECT_EQ(rows->slider(c.row)->value(), c.shown) << c.name << " " << c.stored;
        EXPECT_EQ(rows->spinBox(c.row)->value(), c.shown) << c.name << " " << c.stored;
        EXPECT_EQ(changes.count(), 0) << "loading announces nothing";
        EXPECT_FLOAT_EQ(effectParamFloat(rows->paramsOf(), QString::fromLatin1(c.name)), c.stored)
            << "the list keeps the stored value";
    }
}

// A reload leaves the controls that already show their value alone, shows the rows that changed,
// and writes the value over the text of a box the operator is half-way through typing in
TEST_F(EffectPanels, ARowReloadShowsTheChangedRowsAndRewritesAHalfTypedBox)
{
    auto *body = addedBody<ZRowEffectPanelBody>(RET_AdjustRGB);
    ASSERT_NE(body, nullptr);
    page->show();
    QApplication::setActiveWindow(page.get());
    body->slider(0)->setValue(-37);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(body->spinBox(0)->text(), QStringLiteral("-37")) << "the row's box shows the reloaded value";

    QSpinBox *green = body->spinBox(1);
    green->setFocus();
    ASSERT_TRUE(green->hasFocus());
    const int shown = green->value();
    auto *typing = green->findChild<QLineEdit *>();
    ASSERT_NE(typing, nullptr);
    typing->setText(QStringLiteral("-"));
    ASSERT_EQ(green->value(), shown) << "a lone sign keeps the box's value";
    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    RenderEffectParams params = file->renderRect()->renderEffectObj(RET_AdjustRGB)->getParams();
    setRenderEffectParamValue(params, QStringLiteral("b"), 0.25f);
    file->modifyEffectParams(RET_AdjustRGB, params);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(green->text(), QString::number(shown)) << "the load wrote the value over the half-typed text";
    EXPECT_EQ(body->slider(2)->value(), 25);
    EXPECT_EQ(body->spinBox(2)->text(), QStringLiteral("25"));
    EXPECT_EQ(body->slider(0)->value(), -37);
    EXPECT_EQ(body->spinBox(0)->text(), QStringLiteral("-37"));
    EXPECT_EQ(changes.count(), 0) << "loads announce nothing";
}

TEST_F(EffectPanels, AnUnboundBodyNeitherWritesNorAnnounces)
{
    ZEffectPanelBase panel(RET_AdjustRGB);
    auto *body = qobject_cast<ZRowEffectPanelBody *>(panel.body());
    ASSERT_NE(body, nullptr);
    body->loadParams(effectDefaultParams(RET_AdjustRGB));
    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    body->slider(1)->setValue(40);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("g")), 0.0f);
    QSignalSpy restore(&panel, &ZEffectPanelBase::restoreClicked);
    panel.restoreButton()->click();
    EXPECT_EQ(restore.count(), 1) << "signals come also unbound";
}

TEST_F(EffectPanels, HeaderRowButtonsRunTheFileItemsEffectCommands)
{
    select();
    addEffect(RET_Blur);
    addEffect(4); // emboss: no parameters
    ZEffectPanelBase *emboss = page->panelOf(4);
    ASSERT_NE(emboss, nullptr);
    EXPECT_TRUE(emboss->foldButton()->isChecked());
    EXPECT_FALSE(emboss->foldButton()->isEnabled());
    EXPECT_FALSE(emboss->restoreButton()->isEnabled());
    EXPECT_EQ(emboss->body(), nullptr);

    ZEffectPanelBase *blur = page->panelOf(RET_Blur);
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->enableBox()->isChecked());
    blur->enableBox()->click();
    EXPECT_FALSE(file->renderRect()->renderEffectObj(RET_Blur)->getEffectEnabled());
    blur->foldButton()->click();
    EXPECT_TRUE(blur->body()->isHidden());
    blur->foldButton()->click();
    EXPECT_FALSE(blur->body()->isHidden());

    // Timeline editing on: restore and body disabled; off: enabled again and the file announced
    ASSERT_TRUE(blur->timeEditButton()->isEnabled()) << "the blur has a timeline effect";
    blur->timeEditButton()->click();
    EXPECT_TRUE(file->renderRect()->renderEffectObj(RET_Blur)->getEffectLineEdit());
    EXPECT_FALSE(blur->restoreButton()->isEnabled());
    EXPECT_FALSE(blur->body()->isEnabled());
    Probe announced({1003});
    blur->timeEditButton()->click();
    EXPECT_TRUE(blur->restoreButton()->isEnabled());
    EXPECT_TRUE(blur->body()->isEnabled());
    EXPECT_EQ(announced.count(1003), 1);

    // Delete: the effect goes and its panel is unbound and hidden
    blur->deleteButton()->click();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(file->renderRect()->renderEffectObj(RET_Blur), nullptr);
    EXPECT_TRUE(blur->isHidden());
    EXPECT_EQ(blur->fileItem(), nullptr);

    // No selection: the page forgets the file and its cover hides the panels; this file again
    // shows its effects
    zmsg::post<ZMsg::EditFileSelected>(nullptr, static_cast<ZProgramFileItemBase *>(nullptr), false);
    EXPECT_EQ(page->fileItem(), nullptr);
    auto *cover = page->findChild<QLabel *>(QStringLiteral("cover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->isHidden());
    select();
    EXPECT_TRUE(cover->isHidden());
    EXPECT_FALSE(emboss->isHidden());
    EXPECT_EQ(emboss->fileItem(), file);
}

TEST_F(EffectPanels, TheBorderKeepsItsColourRowsInStepAndTakesTypedColours)
{
    // A header panel bound to the file, no page reloading it
    addEffect(RET_Border);
    ZEffectPanelBase panel(RET_Border);
    panel.setFileItem(file);
    panel.setParams(file->renderRect()->renderEffectObj(RET_Border)->getParams());
    auto *body = qobject_cast<ZBorderEffectPanelBody *>(panel.body());
    ASSERT_NE(body, nullptr);
    QLineEdit *edit = body->colorRow()->colorEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("#ff0000")) << "the catalogue's red border";

    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    body->slider(ZBorderEffectPanelBody::WidthRow)->setValue(12);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("border")), 0.12f);

    changes.clear();
    body->slider(ZBorderEffectPanelBody::RedRow)->setValue(200);
    EXPECT_EQ(changes.count(), 2) << "the row, then the text box's colour";
    EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("color_r")), 200.0f / 255.0f);
    EXPECT_EQ(body->spinBox(ZBorderEffectPanelBody::RedRow)->value(), 200);
    EXPECT_EQ(edit->text(), QStringLiteral("#c80000"));
    QCoreApplication::sendPostedEvents();
    EXPECT_FLOAT_EQ(param(RET_Border, QStringLiteral("color_r")), 200.0f / 255.0f) << "the command applied it";

    changes.clear();
    edit->setText(QStringLiteral("#0f"));
    EXPECT_EQ(changes.count(), 0) << "no colour yet";
    edit->setText(QStringLiteral("#0f0"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("#00ff00"));
    EXPECT_EQ(body->slider(ZBorderEffectPanelBody::GreenRow)->value(), 255);
    EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("color_r")), 0.0f);
    EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("color_a")), 1.0f) << "the opacity kept";
    edit->setText(QStringLiteral("#3300ff00"));
    EXPECT_EQ(body->slider(ZBorderEffectPanelBody::OpacityRow)->value(), 20) << "an alpha of 0x33 is 20 %";

    // Loading: colours to the nearest, the width truncated
    RenderEffectParams params = effectDefaultParams(RET_Border);
    setRenderEffectParamValue(params, QStringLiteral("color_r"), 0.5f);
    setRenderEffectParamValue(params, QStringLiteral("border"), 0.129f);
    changes.clear();
    body->loadParams(params);
    EXPECT_EQ(body->slider(ZBorderEffectPanelBody::RedRow)->value(), 128);
    EXPECT_EQ(body->spinBox(ZBorderEffectPanelBody::WidthRow)->value(), 12);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(EffectPanels, TheColourFilterStoresAFinishedColourAsOffsets)
{
    auto *body = addedBody<ZColorFilterEffectPanelBody>(RET_ColorFilter);
    ASSERT_NE(body, nullptr);
    QLineEdit *edit = body->colorRow()->colorEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("#7f7f7f")) << "offsets of 0 load as the middle grey";
    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    edit->setText(QStringLiteral("blue"));
    EXPECT_EQ(changes.count(), 0) << "only a finished edit counts";
    emit edit->editingFinished();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FLOAT_EQ(param(RET_ColorFilter, QStringLiteral("r")), -1.0f);
    EXPECT_FLOAT_EQ(param(RET_ColorFilter, QStringLiteral("g")), -1.0f);
    EXPECT_FLOAT_EQ(param(RET_ColorFilter, QStringLiteral("b")), 1.0f);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("#0000ff")) << "the reload";

    // Unbound, nothing reloads it: the typed name stays
    ZColorFilterEffectPanelBody loose;
    loose.colorRow()->colorEdit()->setText(QStringLiteral("blue"));
    emit loose.colorRow()->colorEdit()->editingFinished();
    EXPECT_EQ(loose.colorRow()->colorEdit()->text(), QStringLiteral("blue"));

    body->onReciveColor(QStringLiteral("#ff0080"));
    EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("r")), 1.0f);
    EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("b")), 256.0f / 255.0f - 1.0f);
    EXPECT_EQ(ZColorFilterEffectPanelBody::componentOf(ZColorFilterEffectPanelBody::partOf(128)), 128);
}

TEST_F(EffectPanels, TheClipShowsFractionsInPercentOrInPixelsOfTheMedia)
{
    zvtest::changeRecord(file)->width = 1920;
    zvtest::changeRecord(file)->height = 1080;
    addEffect(RET_Clip);
    ZEffectPanelBase panel(RET_Clip);
    auto *body = qobject_cast<ZClipEffectPanelBody *>(panel.body());
    ASSERT_NE(body, nullptr);
    body->loadParams(effectDefaultParams(RET_Clip));
    EXPECT_FALSE(body->rateButton()->isChecked()) << "unbound: nothing loaded";
    panel.setFileItem(file);
    panel.setParams(file->renderRect()->renderEffectObj(RET_Clip)->getParams());
    EXPECT_TRUE(body->rateButton()->isChecked());
    EXPECT_EQ(body->spinBox(ZClipEffectPanelBody::Up)->decimals(), 4);

    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    body->slider(ZClipEffectPanelBody::Up)->setValue(25);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(body->paramsOf().at(1).value.userType(), int(QMetaType::Float));
    EXPECT_FLOAT_EQ(param(RET_Clip, QStringLiteral("up")), 0.25f);
    body->spinBox(ZClipEffectPanelBody::Left)->setValue(12.5);
    EXPECT_EQ(body->paramsOf().at(3).value.userType(), int(QMetaType::Double));
    EXPECT_DOUBLE_EQ(body->paramsOf().at(3).value.toDouble(), 0.125);

    RenderEffectParams params = effectDefaultParams(RET_Clip);
    setRenderEffectParamValue(params, QStringLiteral("up"), 0.333f);
    panel.setParams(params);
    EXPECT_EQ(body->slider(ZClipEffectPanelBody::Up)->value(), 33);
    EXPECT_DOUBLE_EQ(body->spinBox(ZClipEffectPanelBody::Up)->value(), 33.3);

    // Pixels: the whole list goes at once, without paramChanged
    changes.clear();
    body->pixelButton()->click();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(body->mode(), 2);
    EXPECT_EQ(file->renderRect()->renderEffectObj(RET_Clip)->getParam(QStringLiteral("mode")).value.toInt(), 2);
    EXPECT_EQ(body->slider(ZClipEffectPanelBody::Up)->maximum(), 1080);
    EXPECT_EQ(body->slider(ZClipEffectPanelBody::Left)->maximum(), 1920);
    EXPECT_EQ(body->slider(ZClipEffectPanelBody::Up)->value(), 359) << "the slider truncates";
    EXPECT_DOUBLE_EQ(body->spinBox(ZClipEffectPanelBody::Up)->value(), 360.0) << "the spin box rounds";
    body->slider(ZClipEffectPanelBody::Left)->setValue(480);
    EXPECT_FLOAT_EQ(effectParamFloat(body->paramsOf(), QStringLiteral("left")), 0.25f);

    // Every pixel of 0 to 1080 comes back through the fraction unchanged
    for (int pixels = 0; pixels <= 1080; ++pixels) {
        setRenderEffectParamValue(params, QStringLiteral("mode"), 2);
        setRenderEffectParamValue(params, QStringLiteral("down"), float(pixels) / 1080.0f);
        panel.setParams(params);
        ASSERT_EQ(body->slider(ZClipEffectPanelBody::Down)->value(), pixels);
    }

    // A list without "mode" loads in pixels
    RenderEffectParams noMode = {RenderEffectParam(QStringLiteral("up"), 0, 0.5f)};
    panel.setParams(noMode);
    EXPECT_TRUE(body->pixelButton()->isChecked());
    EXPECT_EQ(body->slider(ZClipEffectPanelBody::Up)->value(), 540);
}

TEST_F(EffectPanels, TheCoverKeepsItsMaskInTheFileRecord)
{
    addEffect(RET_Cover);
    ZEffectPanelBase panel(RET_Cover);
    panel.setFileItem(file);
    panel.setParams(file->renderRect()->renderEffectObj(RET_Cover)->getParams());
    auto *body = qobject_cast<ZCoverEffectPanelBody *>(panel.body());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->shapeList()->count(), 11);
    EXPECT_EQ(body->shapeList()->currentIndex(), 0) << "the flower of a new file";
    EXPECT_TRUE(body->maskEditor()->isHidden());

    QSignalSpy changes(body, &ZEffectPanelBody::paramChanged);
    body->shapeList()->setCurrentIndex(9);
    EXPECT_EQ(changes.count(), 1);
    const st_CoverMaskStru mask = file->fileInfo()->mask;
    EXPECT_EQ(mask.kind, 10);
    EXPECT_EQ(mask.size, QSize(1920, 1080));
    EXPECT_EQ(mask.points.size(), 6);
    EXPECT_FALSE(body->maskEditor()->isHidden());
    // The change reached the effect as a picture of the polygon's frame
    const QVariant handle = file->renderRect()->renderEffectObj(RET_Cover)->getParam(QStringLiteral("coverImage")).value;
    EXPECT_EQ(ZPictureHandleTable::instance()->picture(handle.toString()).size(), QSize(1920, 1080));

    body->reverseSwitch()->click();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(file->fileInfo()->mask.reversed);
    EXPECT_TRUE(effectParamFloat(body->paramsOf(), QStringLiteral("reverse")) != 0.0f);
    EXPECT_TRUE(file->renderRect()->renderEffectObj(RET_Cover)->getParam(QStringLiteral("reverse")).value.toBool());

    // Loading shows the record's mask without writing it
    changes.clear();
    zvtest::changeRecord(file)->mask.kind = 4;
    panel.setParams(file->renderRect()->renderEffectObj(RET_Cover)->getParams());
    EXPECT_EQ(body->shapeList()->currentIndex(), 3);
    EXPECT_TRUE(body->maskEditor()->isHidden());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(EffectPanels, TheMaskEditorsPolygon)
{
    MaskEffectEditWidget_::ZMaskEffectEditWidget editor;
    editor.resize(400, 260);
    editor.show();
    MaskEffectEditWidget_::RenderArea *area = editor.renderArea();
    editor.setPointCount(25);
    EXPECT_EQ(editor.pointCountBox()->value(), 20);
    EXPECT_EQ(area->points().size(), 25);
    QSignalSpy changes(&editor, &MaskEffectEditWidget_::ZMaskEffectEditWidget::maskDataChangedSignal);
    editor.pointCountBox()->setValue(3);
    EXPECT_EQ(area->points().size(), 3);
    EXPECT_EQ(changes.count(), 1);

    // Delete keeps three points; at four, deleting the last leaves none current
    area->setCurrentPoint(0);
    area->removeCurrentPoint();
    EXPECT_EQ(area->points().size(), 3);
    editor.pointCountBox()->setValue(4);
    area->setCurrentPoint(3);
    area->removeCurrentPoint();
    EXPECT_EQ(area->points().size(), 3);
    EXPECT_EQ(area->currentPoint(), -1);

    // A drag starts beyond 25 px and announces every move
    const QPoint at = area->points().at(0).toPoint();
    changes.clear();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent near(QEvent::MouseMove, at + QPoint(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &near);
    EXPECT_EQ(area->points().at(0).toPoint(), at) << "20 px: no drag";
    QMouseEvent far(QEvent::MouseMove, at + QPoint(20, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &far);
    QMouseEvent further(QEvent::MouseMove, at + QPoint(22, 12), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &further);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, at + QPoint(22, 12));
    EXPECT_EQ(area->points().at(0).toPoint(), at + QPoint(22, 12));
    EXPECT_EQ(changes.count(), 2);

    // Reference points survive a resize
    const QVector<QPointF> before = area->referencePoints();
    editor.resize(600, 300);
    QCoreApplication::sendPostedEvents();
    const QVector<QPointF> after = area->referencePoints();
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after.at(i).x(), before.at(i).x(), 0.5);
        EXPECT_NEAR(after.at(i).y(), before.at(i).y(), 0.5);
    }
}
