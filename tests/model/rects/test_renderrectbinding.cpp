// Editing widgets bound to the position, size and angle of a render rectangle.

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <memory>

#include "rectsengine.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/media/zrenderrectowner.h"
#include "base/core/zshowengine.h"

using namespace rectstest;

namespace renderrectbindingtest {

class Binding : public RectsEngine
{
protected:
    void SetUp() override
    {
        RectsEngine::SetUp();
        st_RenderRectInfo info;
        info.owner = &owner;
        info.srcObj = picture;
        info.srcType = 1;
        info.dstObj = canvas;
        info.dstRect = box(10, 20, 100, 50);
        rect = ZRenderRectManager::instance()->addRenderRect(info);
    }

    static std::unique_ptr<QDoubleSpinBox> doubleSpin()
    {
        auto spin = std::make_unique<QDoubleSpinBox>();
        spin->setRange(-100000, 100000);
        spin->setDecimals(2);
        return spin;
    }
    static std::unique_ptr<QSpinBox> spin()
    {
        auto box = std::make_unique<QSpinBox>();
        box->setRange(-100000, 100000);
        return box;
    }

    ZRenderRectOwner owner;
    ZRenderRectBase *rect = nullptr;
};

} // namespace renderrectbindingtest

using namespace renderrectbindingtest;

TEST_F(Binding, WidgetsOfOtherKindsGetTheSharedEmptyBinding)
{
    QSlider slider;
    ZRenderRectBase::ParamValueBinder &first = rect->bindParamWidget(ZRenderRectBase::Width, &slider);
    ZRenderRectBase::ParamValueBinder &again = rect->bindParamWidget(ZRenderRectBase::Height, nullptr);
    EXPECT_EQ(&first, &again);
    EXPECT_FALSE(first.refresh);
    EXPECT_FALSE(first.read);
    rect->setWidgetBindEnabled(true);
    slider.setValue(30);
    EXPECT_EQ(rect->dstRect().pt[0].x, 10) << "nothing is bound";
}

TEST_F(Binding, TypedValuesMoveTheWholeRectangleUnlessSpecialEditing)
{
    auto x = doubleSpin();
    ZRenderRectBase::ParamValueBinder &binding = rect->bindParamWidget(ZRenderRectBase::TopLeftX, x.get());
    EXPECT_EQ(&rect->bindParamWidget(ZRenderRectBase::TopLeftX, x.get()), &binding) << "bound once per type";
    rect->setWidgetBindEnabled(true);
    EXPECT_DOUBLE_EQ(x->value(), 10) << "enabling refreshes the widget";
    Probe probe({1451}, rect);
    x->setValue(100.6);
    EXPECT_EQ(rect->dstRect().pt[0].x, 101);
    EXPECT_EQ(rect->dstRect().pt[1].x, 201) << "the whole rectangle moved";
    EXPECT_EQ(rect->dstRect().pt[0].y, 20);
    EXPECT_TRUE(probe.waitFor(1451, 1));

    rect->setSpecialEdit(true);
    x->setValue(50.2);
    EXPECT_EQ(rect->dstRect().pt[0].x, 50);
    EXPECT_EQ(rect->dstRect().pt[2].x, 101) << "only that corner moved";
    EXPECT_EQ(rect->dstRect().pt[1].x, 201);
}

TEST_F(Binding, EditsWhileDisabledAreMarkedAndLostOnEnabling)
{
    auto y = spin();
    ZRenderRectBase::ParamValueBinder &binding = rect->bindParamWidget(ZRenderRectBase::TopLeftY, y.get());
    y->setValue(77);
    EXPECT_TRUE(binding.changed);
    EXPECT_EQ(rect->dstRect().pt[0].y, 20);
    rect->setWidgetBindEnabled(true);
    EXPECT_EQ(y->value(), 20) << "refreshed from the rectangle";
}

TEST_F(Binding, RefreshesBlockTheWidgetsOwnSignals)
{
    auto width = spin();
    auto angle = spin();
    auto text = std::make_unique<QLineEdit>();
    rect->bindParamWidget(ZRenderRectBase::Width, width.get());
    rect->bindParamWidget(ZRenderRectBase::Angle, angle.get());
    rect->bindParamWidget(ZRenderRectBase::BottomRightY, text.get());
    rect->setWidgetBindEnabled(true);
    QSignalSpy changes(width.get(), QOverload<int>::of(&QSpinBox::valueChanged));
    rect->dstRect() = box(0, 0, 300, 40);
    rect->update(true);
    EXPECT_EQ(width->value(), 300);
    EXPECT_EQ(text->text(), QStringLiteral("40"));
    EXPECT_EQ(changes.count(), 0);
    angle->setValue(30);
    EXPECT_EQ(rect->angle(), 30);
    EXPECT_NEAR(width->value(), 300, 1) << "the width along the turned edge";
    width->setValue(120);
    float w = 0;
    float h = 0;
    rect->sizeOfDst(&w, &h);
    EXPECT_NEAR(w, 120, 1e-3);
    EXPECT_NEAR(pointRectAngle(rect->dstRect()) * 180 / M_PI, 30, 1e-2) << "resized along the angle";
}

TEST_F(Binding, TwoWidgetsOfOneParameterBothFollowAndTheRectangleUpdatesTwice)
{
    auto first = spin();
    auto second = spin();
    int called = 0;
    rect->bindParamWidget(ZRenderRectBase::Height, first.get(), [&called] { ++called; });
    rect->bindParamWidget(ZRenderRectBase::Height, second.get());
    rect->setWidgetBindEnabled(true);
    EXPECT_EQ(second->value(), 50);
    Probe probe({1451}, rect);
    first->setValue(80);
    EXPECT_EQ(second->value(), 80);
    float w = 0;
    float h = 0;
    rect->sizeOfDst(&w, &h);
    EXPECT_EQ(h, 80);
    EXPECT_TRUE(probe.waitFor(1451, 2));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(probe.count(1451), 2) << "one update per binding of the type";
    EXPECT_GE(called, 1);
}

TEST_F(Binding, UnbindingDestroyingAndResettingEndTheBinding)
{
    auto x = spin();
    auto y = spin();
    rect->bindParamWidget(ZRenderRectBase::TopLeftX, x.get());
    rect->bindParamWidget(ZRenderRectBase::TopLeftY, y.get());
    rect->setWidgetBindEnabled(true);
    rect->debindParamWidget(ZRenderRectBase::TopLeftX, x.get());
    x->setValue(500);
    EXPECT_EQ(rect->dstRect().pt[0].x, 10);
    {
        auto gone = spin();
        rect->bindParamWidget(ZRenderRectBase::Width, gone.get());
    }
    rect->update(false); // refreshes no destroyed widget
    rect->resetBindedWidget();
    EXPECT_EQ(y->value(), 0) << "cleared";
    y->setValue(300);
    EXPECT_EQ(rect->dstRect().pt[0].y, 20);
}

TEST_F(Binding, ValuesOfEachParameter)
{
    EXPECT_EQ(rect->bindedValue(ZRenderRectBase::BottomRightX).toInt(), 110);
    EXPECT_EQ(rect->bindedValue(ZRenderRectBase::BottomLeftY).toInt(), 70);
    EXPECT_EQ(rect->bindedValue(ZRenderRectBase::Width).toInt(), 100);
    rect->rotate(45.7f);
    EXPECT_EQ(rect->bindedValue(ZRenderRectBase::Angle).toInt(), 45);
    EXPECT_EQ(rect->bindedValue(ZRenderRectBase::SpecialEdit).toBool(), false);
    EXPECT_FALSE(rect->bindedValue(ZRenderRectBase::RenderParamType(1)).isValid());

    // Without a render item every value is 0
    ZShowEngine::setPlayer(nullptr);
    st_RenderRectInfo info;
    info.dstRect = box(0, 0, 640, 360);
    ZRenderRectBase *loose = ZRenderRectManager::instance()->addRenderRect(info);
    ZShowEngine::setPlayer(engine());
    EXPECT_EQ(loose->renderItem(), nullptr);
    EXPECT_EQ(loose->bindedValue(ZRenderRectBase::Width), QVariant(0));
}
