#include "surfaces/effectpanels/zeffectformbody.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "model/show/zprogramfileitembase.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zfileflows.h"
#include "surfaces/effectpanels/zeffectnumberbox.h"

namespace zeffectformbody {

const QString Pictures = QStringLiteral(":/settingPanel/Resources/settingPanel/");

// The check look's pictures, loaded once for every body.
const QImage &checkPicture(bool checked)
{
    static const QImage unchecked(Pictures + QStringLiteral("btn_notcheck_dis_nor_hot_pre.png"));
    static const QImage on(Pictures + QStringLiteral("btn_check_dis_nor_hot_pre.png"));
    return checked ? on : unchecked;
}

double clamped(double value, double minimum, double maximum)
{
    if (std::isnan(value))
        return minimum;
    return std::min(std::max(value, minimum), maximum);
}

// Halves up: 12.5 gives 13, -37.5 gives -37.
int halvesUp(double value)
{
    return int(std::floor(value + 0.5));
}

int cut(double value)
{
    const double whole = std::round(value);
    if (std::fabs(value - whole) < 0.01)
        return int(whole);
    return int(std::trunc(value));
}

// The key's text: the catalogue's own where the kind's defaults name it (the loaded lists share
// it, so a look-up matches by address), else a new one.
QString keyText(const RenderEffectParams &defaults, const char *key)
{
    const QString text = QString::fromLatin1(key);
    const int at = effectParamIndex(defaults, text);
    return at < 0 ? text : defaults.at(at).name;
}

} // namespace zeffectformbody

ZEffectFormBody::ZEffectFormBody(const Form &form, QWidget *parent)
    : ZEffectPanelBody(parent), m_kind(form.kind), m_gate(form.gate)
{
    using namespace zeffectformbody;
    const char *context = form.className;
    auto tr = [context](const char *text) { return QCoreApplication::translate(context, text); };
    if (objectName().isEmpty())
        setObjectName(QString::fromLatin1(form.className));
    resize(form.size);
    setWhatsThis(QString());
    setWindowTitle(tr(form.className));
    const RenderEffectParams defaults = effectDefaultParams(form.kind);
    m_column = new QVBoxLayout(this);
    m_column->setObjectName(QStringLiteral("verticalLayout"));
    m_column->setSpacing(form.columnSpacing);
    m_column->setContentsMargins(0, 0, 0, 0);
    for (const Row &row : form.rows) {
        auto *frame = new QFrame(this);
        frame->setObjectName(QString::fromLatin1(row.frame));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        auto *line = new QHBoxLayout(frame);
        line->setObjectName(QString::fromLatin1(row.layout));
        line->setSpacing(form.rowSpacing);
        line->setContentsMargins(20, 0, 0, 0);
        if (row.label) {
            auto *label = new QLabel(frame);
            label->setObjectName(QString::fromLatin1(row.label));
            label->setFixedWidth(form.captionWidth);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setText(tr(row.caption));
            line->addWidget(label);
        }
        for (const Control &c : row.controls) {
            if (c.lead) {
                auto *lead = new QLabel(frame);
                lead->setObjectName(QString::fromLatin1(c.lead));
                lead->setFixedWidth(20);
                lead->setAlignment(Qt::AlignCenter);
                lead->setText(tr(c.leadText));
                line->addWidget(lead);
            }
            QWidget *widget = nullptr;
            switch (c.kind) {
            case Slider: {
                auto *slider = new ZSlider(Qt::Horizontal, frame);
                slider->setFixedWidth(160);
                slider->setRange(int(c.minimum), int(c.maximum));
                widget = slider;
                break;
            }
            case Spin: {
                auto *spin = new QSpinBox(frame);
                spin->setFixedSize(form.spinSize);
                spin->setFocusPolicy(Qt::ClickFocus);
                spin->setKeyboardTracking(true);
                spin->setSuffix(QString());
                spin->setRange(int(c.minimum), int(c.maximum));
                ZEffectNumberBox::showWithoutShaping(spin);
                widget = spin;
                break;
            }
            case DoubleSpin: {
                auto *spin = new QDoubleSpinBox(frame);
                spin->setFixedSize(form.spinSize);
                spin->setDecimals(2);
                spin->setRange(c.minimum, c.maximum);
                spin->setSingleStep(c.step);
                // A typed number counts once the edit ends
                spin->setKeyboardTracking(false);
                ZEffectNumberBox::showWithoutShaping(spin);
                widget = spin;
                break;
            }
            case Check: {
                auto *check = new ZUILIB::ZToolButton(frame);
                check->setFixedSize(70, 23);
                check->setText(tr(c.leadText));
                check->setCheckable(true);
                ZUILIB::setIndicatorImages(check, checkPicture(false), checkPicture(true));
                widget = check;
                break;
            }
            case Combo: {
                auto *combo = new QComboBox(frame);
                combo->setFixedSize(220, 22);
                widget = combo;
                break;
            }
            }
            widget->setObjectName(QString::fromLatin1(c.name));
            line->addWidget(widget);
            m_entries.append({c, widget, c.key ? keyText(defaults, c.key) : QString(),
                              0, widget->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)});
        }
        line->addItem(new QSpacerItem(form.spacer.width(), form.spacer.height(), QSizePolicy::Expanding,
                                      QSizePolicy::Minimum));
        m_column->addWidget(frame);
    }
    for (int i = 0; i < m_entries.size() && i < 64; ++i) {
        Entry &entry = m_entries[i];
        for (int j = 0; j < m_entries.size() && j < 64; ++j) {
            const char *other = m_entries.at(j).spec.key;
            if (j == i || (entry.spec.key && other && qstrcmp(entry.spec.key, other) == 0))
                entry.partners |= quint64(1) << j;
        }
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        QWidget *widget = m_entries.at(i).widget;
        switch (m_entries.at(i).spec.kind) {
        case Slider:
            connect(static_cast<QSlider *>(widget), &QAbstractSlider::valueChanged, widget, [this, i] { onChanged(i); },
                    Qt::DirectConnection);
            break;
        case Spin:
            connect(static_cast<QSpinBox *>(widget), QOverload<int>::of(&QSpinBox::valueChanged), widget,
                    [this, i] { onChanged(i); }, Qt::DirectConnection);
            break;
        case DoubleSpin:
            connect(static_cast<QDoubleSpinBox *>(widget), QOverload<double>::of(&QDoubleSpinBox::valueChanged),
                    widget, [this, i] { onChanged(i); }, Qt::DirectConnection);
            break;
        case Check:
            connect(static_cast<QAbstractButton *>(widget), &QAbstractButton::clicked, widget,
                    [this, i] { onChanged(i); }, Qt::DirectConnection);
            break;
        case Combo:
            connect(static_cast<QComboBox *>(widget), QOverload<int>::of(&QComboBox::currentIndexChanged), widget,
                    [this, i](int item) { comboChosen(i, item); }, Qt::DirectConnection);
            break;
        }
    }
}

QVector<ZEffectFormBody::Control> ZEffectFormBody::pair(const char *slider, const char *spin, const char *key,
                                                        int minimum, int maximum, Store store, Load load, double scale)
{
    return {{Slider, slider, key, double(minimum), double(maximum), store, load, scale},
            {Spin, spin, key, double(minimum), double(maximum), store, load, scale}};
}

QWidget *ZEffectFormBody::control(const char *name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : m_entries.at(index).widget;
}

int ZEffectFormBody::indexOf(const char *name) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (qstrcmp(m_entries.at(i).spec.name, name) == 0)
            return i;
    }
    return -1;
}

int ZEffectFormBody::intValue(int index) const
{
    QWidget *widget = m_entries.at(index).widget;
    switch (m_entries.at(index).spec.kind) {
    case Slider:
        return static_cast<QSlider *>(widget)->value();
    case Spin:
        return static_cast<QSpinBox *>(widget)->value();
    case DoubleSpin:
        return int(static_cast<QDoubleSpinBox *>(widget)->value());
    case Check:
        return static_cast<QAbstractButton *>(widget)->isChecked() ? 1 : 0;
    case Combo:
        return static_cast<QComboBox *>(widget)->currentIndex();
    }
    return 0;
}

int ZEffectFormBody::positionOf(float stored, Load load, double scale, int minimum, int maximum)
{
    using namespace zeffectformbody;
    const double low = minimum;
    const double high = maximum;
    switch (load) {
    case Nearest:
        return halvesUp(clamped(double(stored * float(scale)), low, high));
    case Cut:
        return cut(clamped(double(stored) * scale, low, high));
    case Away:
        return int(std::round(clamped(double(stored * float(scale)), low, high)));
    case CentredPos:
        return halvesUp(clamped(double(stored * 200.0f - 100.0f), low, high));
    case RateCut:
        return cut(clamped(double((5500.0f - stored) / 100.0f), low, high));
    case RateNearest:
        return halvesUp(clamped(double((5500.0f - stored) / 100.0f), low, high));
    case CountPos:
        // A count of 0 has no block size: such a value shows the finest mosaic
        if (!std::isfinite(stored) || !(stored > 0.0f))
            return maximum;
        return halvesUp(clamped(double(1.0f / stored), low, high));
    case Checked:
        return stored != 0.0f ? 1 : 0;
    default:
        return minimum;
    }
}

double ZEffectFormBody::decimalOf(float stored, Load load, double scale)
{
    using namespace zeffectformbody;
    if (!std::isfinite(stored))
        return 0.0;
    if (load == Hundredths)
        return halvesUp(double(stored * float(scale))) / scale;
    return double(stored);
}

QVariant ZEffectFormBody::storedValue(int index) const
{
    const Control &c = m_entries.at(index).spec;
    QWidget *widget = m_entries.at(index).widget;
    if (c.kind == DoubleSpin && c.store == Exact)
        return static_cast<QDoubleSpinBox *>(widget)->value();
    const int v = intValue(index);
    switch (c.store) {
    case Fraction:
        return float(v) / float(c.scale);
    case Whole:
        return v;
    case Exact:
        return double(v);
    case Centred:
        return float(v + 100) / 200.0f;
    case Rate:
        return 5500.0f - 100.0f * float(v);
    case Count:
        return 1.0f / float(v);
    case Flag:
        return v != 0;
    case NoStore:
        break;
    }
    return QVariant();
}

void ZEffectFormBody::onChanged(int index)
{
    // The control no longer shows the list, nor does its partner once the list takes its value
    m_touched |= m_entries.at(index).partners;
    const bool bound = fileItem() != nullptr;
    if (m_gate == Bound && !bound)
        return;
    const Control &c = m_entries.at(index).spec;
    if ((m_gate != EmitAlways || bound) && c.store != NoStore && c.key)
        setRenderEffectParamValue(m_params, m_entries.at(index).key, storedValue(index));
    emit paramChanged();
    controlChanged(index);
}

void ZEffectFormBody::loadParams(const RenderEffectParams &params)
{
    using namespace zeffectformbody;
    // A control already showing its value is left alone (the step's own control, the untouched
    // ones); one being set is blocked for the call, so the load announces nothing
    QWidget *focus = QApplication::focusWidget();
    const bool anyFocus = focus != nullptr;
    const bool same = m_entries.size() <= 64 && sameEffectParams(params, m_params);
    quint64 pending = same ? m_touched : ~quint64(0);
    if (same && focus) {
        // A box being typed in is compared with its text
        for (int i = 0; i < m_entries.size(); ++i) {
            QWidget *widget = m_entries.at(i).widget;
            if (widget == focus || widget == focus->parentWidget())
                pending |= quint64(1) << i;
        }
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        if (i < 64 && !(pending & (quint64(1) << i)))
            continue;
        const Entry &entry = m_entries.at(i);
        const Control &c = entry.spec;
        if (c.load == NoLoad || c.kind == Combo)
            continue;
        float p = 0.0f;
        if (c.key) {
            const int at = effectParamIndex(params, entry.key);
            if (at >= 0)
                p = c.load == Checked ? (effectParamBool(params.at(at)) ? 1.0f : 0.0f) : effectParamFloat(params.at(at));
        }
        switch (c.kind) {
        case Slider:
            ZEffectNumberBox::showValue(static_cast<QSlider *>(entry.widget),
                                        positionOf(p, c.load, c.scale, int(c.minimum), int(c.maximum)));
            break;
        case Spin:
            ZEffectNumberBox::showValue(static_cast<QSpinBox *>(entry.widget), entry.edit,
                                        positionOf(p, c.load, c.scale, int(c.minimum), int(c.maximum)), anyFocus);
            break;
        case DoubleSpin:
            ZEffectNumberBox::showValue(static_cast<QDoubleSpinBox *>(entry.widget), entry.edit,
                                        decimalOf(p, c.load, c.scale), anyFocus);
            break;
        case Check: {
            auto *check = static_cast<QAbstractButton *>(entry.widget);
            const bool on = positionOf(p, c.load, c.scale, int(c.minimum), int(c.maximum)) != 0;
            if (check->isChecked() != on) {
                const QSignalBlocker block(check);
                check->setChecked(on);
            }
            break;
        }
        case Combo:
            break;
        }
    }
    m_touched = 0;
    if (!same)
        ZEffectPanelBody::loadParams(params);
}

void ZEffectFormBody::onParamValueChanged(const QString &name, const QVariant &value)
{
    markControlsChanged();
    ZEffectPanelBody::onParamValueChanged(name, value);
}

void ZEffectFormBody::restoreDefaults()
{
    if (ZProgramFileItemBase *file = fileItem())
        ZFileFlows::modifyEffectParams(file, m_kind, effectDefaultParams(m_kind));
}
