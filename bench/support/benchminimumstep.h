#pragma once

// The least an effect panel's step must do, the baseline of the panel benchmarks: shown controls
// of the panel's kind take the value and paint it (a spin box, or a slider with the number box its
// row shows beside it), and the effect's engine instance takes the value's text.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSpinBox>
#include <QWidget>
#include <string>

#include "benchfileitem.h"
#include "engine/core/izorvaneeffectinstance.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/toolkit/widgets/zslider.h"

struct MinimumStep
{
    int kind;
    const char *key;
    // The value stored is the control's divided by scale, or the control's as an integer when 0
    float scale;
    enum Controls { SpinBox, SliderAndNumberBox, SliderAlone } controls;
    int minimum = 0;
    int maximum = 100;

    QVariant stored(int value) const
    {
        return scale == 0.0f ? QVariant(value) : QVariant(float(value) / scale);
    }
};

// 100 steps of stepValue per iteration on a drawn bench file with the kind's effect.
inline void runMinimumStep(benchmark::State &state, const MinimumStep &road)
{
    BenchFile bench(road.kind, true);
    ZRenderEffectObj *effect = bench.file->renderRect()->renderEffectObj(road.kind);
    IZorvaneEffectInstance *instance = effect ? effect->effCore() : nullptr;
    if (!instance) {
        state.SkipWithError("the engine made no effect instance");
        return;
    }
    QWidget window;
    window.resize(320, 60);
    QSpinBox *spin = nullptr;
    ZSlider *slider = nullptr;
    if (road.controls != MinimumStep::SpinBox) {
        slider = new ZSlider(Qt::Horizontal, &window);
        slider->setRange(road.minimum, road.maximum);
        slider->setGeometry(0, 0, 200, 24);
    }
    if (road.controls != MinimumStep::SliderAlone) {
        spin = new QSpinBox(&window);
        spin->setRange(road.minimum, road.maximum);
        if (slider)
            spin->setGeometry(210, 0, 80, 24);
    }
    window.show();
    QCoreApplication::sendPostedEvents();
    const std::u16string key = QString::fromLatin1(road.key).toStdU16String();
    int type = 0;
    for (const RenderEffectParam &param : effect->getParams()) {
        if (param.name == QLatin1String(road.key))
            type = param.type;
    }
    int iteration = 0;
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) {
            const int value = stepValue(iteration, step);
            if (slider)
                slider->setValue(value);
            if (spin)
                spin->setValue(value);
            const std::u16string text = road.stored(value).toString().toStdU16String();
            if (instance->SetParam(key.c_str(), type, text.c_str()) < 0) {
                state.SkipWithError("the engine instance refused the value");
                return;
            }
            QCoreApplication::sendPostedEvents();
        }
        ++iteration;
    }
}
