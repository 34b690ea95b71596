// Editing widgets bound to parameters of a render rectangle.

#include "model/rects/zrenderrectbase.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

#include "base/core/zpointrect.h"

namespace zrenderrectbinding {

ZRenderRectBase::ParamValueBinder &emptyBinding()
{
    static ZRenderRectBase::ParamValueBinder binding;
    return binding;
}

// Corner index and axis (0 x, 1 y) of a corner code; false for other codes.
bool cornerOf(ZRenderRectBase::RenderParamType type, int *corner, int *axis)
{
    switch (type) {
    case ZRenderRectBase::TopLeftX: *corner = 0; *axis = 0; return true;
    case ZRenderRectBase::TopLeftY: *corner = 0; *axis = 1; return true;
    case ZRenderRectBase::BottomLeftX: *corner = 2; *axis = 0; return true;
    case ZRenderRectBase::BottomLeftY: *corner = 2; *axis = 1; return true;
    case ZRenderRectBase::TopRightX: *corner = 1; *axis = 0; return true;
    case ZRenderRectBase::TopRightY: *corner = 1; *axis = 1; return true;
    case ZRenderRectBase::BottomRightX: *corner = 3; *axis = 0; return true;
    case ZRenderRectBase::BottomRightY: *corner = 3; *axis = 1; return true;
    default: return false;
    }
}

// Sets a widget property with the widget's signals blocked, as before.
void setQuietly(QWidget *widget, const char *property, const QVariant &value)
{
    const bool blocked = widget->blockSignals(true);
    widget->setProperty(property, value);
    widget->blockSignals(blocked);
}

} // namespace zrenderrectbinding

ZRenderRectBase::ParamValueBinder &ZRenderRectBase::bindParamWidget(RenderParamType type, QWidget *widget,
                                                                     std::function<void()> callback)
{
    if (!widget)
        return zrenderrectbinding::emptyBinding();
    auto bound = m_bindings.find(type);
    if (bound != m_bindings.end() && bound->contains(widget))
        return (*bound)[widget];

    const char *property = nullptr;
    ParamValueBinder binding;
    binding.type = type;
    // The change handler; the binding is looked up again, it may have gone meanwhile
    auto changed = [this, type, widget]() {
        auto found = m_bindings.find(type);
        if (found == m_bindings.end() || !found->contains(widget))
            return;
        (*found)[widget].changed = true;
        if (m_widgetBindEnabled) {
            const std::function<void()> apply = (*found)[widget].apply;
            apply();
        }
    };
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        property = "text";
        connect(edit, &QLineEdit::textEdited, this, changed);
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        property = "value";
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget)) {
        property = "value";
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, changed);
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        property = "checked";
        connect(button, &QAbstractButton::toggled, this, changed);
    } else {
        return zrenderrectbinding::emptyBinding();
    }
    binding.read = [widget, property]() { return widget->property(property); };
    binding.refresh = [this, widget, property, type, callback]() {
        zrenderrectbinding::setQuietly(widget, property, bindedValue(type));
        if (callback)
            callback();
    };
    binding.clear = [widget, property]() {
        // The widget's empty state: empty text, 0, unchecked
        QVariant empty = widget->property(property);
        empty = QVariant(empty.type());
        zrenderrectbinding::setQuietly(widget, property, empty);
    };
    binding.apply = [this, type, callback]() {
        updateBindedValue(type);
        if (callback)
            callback();
    };
    binding.callback = callback;
    m_bindings[type].insert(widget, binding);
    if (m_widgetBindEnabled)
        m_bindings[type][widget].refresh();
    connect(widget, &QObject::destroyed, this, [this, type, widget]() { debindParamWidget(type, widget); });
    return m_bindings[type][widget];
}

void ZRenderRectBase::debindParamWidget(RenderParamType type, QWidget *widget)
{
    auto found = m_bindings.find(type);
    if (found == m_bindings.end() || !found->contains(widget))
        return;
    found->remove(widget);
    if (found->isEmpty())
        m_bindings.erase(found);
    bool elsewhere = false;
    for (const auto &widgets : qAsConst(m_bindings))
        elsewhere = elsewhere || widgets.contains(widget);
    if (!elsewhere)
        disconnect(widget, nullptr, this, nullptr);
}

QVariant ZRenderRectBase::bindedValue(RenderParamType type)
{
    if (!m_info.renderItem)
        return 0;
    int corner = 0;
    int axis = 0;
    if (zrenderrectbinding::cornerOf(type, &corner, &axis)) {
        const PointD &point = m_info.dstRect.pt[corner];
        return int(axis == 0 ? point.x : point.y);
    }
    if (type == Width || type == Height) {
        float w = 0;
        float h = 0;
        pointRectSize(dstRect(), &w, &h);
        return int(type == Width ? w : h);
    }
    if (type == Angle)
        return int(m_info.rotation);
    if (type == SpecialEdit)
        return m_specialEdit;
    return QVariant();
}

void ZRenderRectBase::updateBindedValue(RenderParamType type)
{
    auto found = m_bindings.find(type);
    if (found == m_bindings.end())
        return;
    QVariant value;
    bool edited = false;
    for (auto it = found->begin(); it != found->end(); ++it) {
        if (!it->changed)
            continue;
        value = it->read ? it->read() : QVariant();
        it->changed = false;
        edited = true;
        break;
    }
    if (!edited)
        return;
    const float v = std::round(value.toFloat());
    // The map may change under a callback: take the widgets first
    const QList<QWidget *> widgets = found->keys();
    for (QWidget *widget : widgets) {
        auto again = m_bindings.find(type);
        if (again == m_bindings.end() || !again->contains(widget))
            continue;
        if (m_widgetBindEnabled && (*again)[widget].read)
            applyBindedValue(type, v);
    }
}

void ZRenderRectBase::applyBindedValue(RenderParamType type, float v)
{
    int corner = 0;
    int axis = 0;
    if (zrenderrectbinding::cornerOf(type, &corner, &axis)) {
        PointRect &rect = dstRect();
        if (m_specialEdit) {
            (axis == 0 ? rect.pt[corner].x : rect.pt[corner].y) = double(v);
        } else {
            const double current = axis == 0 ? rect.pt[corner].x : rect.pt[corner].y;
            const float delta = float(double(v) - current);
            pointRectTranslate(rect, axis == 0 ? delta : 0.0f, axis == 1 ? delta : 0.0f);
        }
        update(true);
        return;
    }
    if (type == Width || type == Height) {
        float w = 0;
        float h = 0;
        pointRectSize(dstRect(), &w, &h);
        dstRect() = pointRectMakeRotated(dstRect().pt[0], m_info.rotation, type == Width ? v : w,
                                         type == Height ? v : h);
        update(true);
    } else if (type == Angle) {
        rotate(v, true);
    } else if (type == SpecialEdit) {
        setSpecialEdit(v != 0);
    }
}

void ZRenderRectBase::updateBindedWidget(quint64 mask)
{
    if (!m_widgetBindEnabled)
        return;
    // Keys first: a refresh may run a callback that binds or unbinds widgets
    QList<QPair<RenderParamType, QWidget *>> keys;
    for (auto type = m_bindings.constBegin(); type != m_bindings.constEnd(); ++type) {
        if (!(mask & quint64(type.key())))
            continue;
        for (auto it = type->constBegin(); it != type->constEnd(); ++it)
            keys.append(qMakePair(type.key(), it.key()));
    }
    for (const auto &key : qAsConst(keys)) {
        const auto type = m_bindings.constFind(key.first);
        if (type == m_bindings.constEnd())
            continue;
        const auto it = type->constFind(key.second);
        if (it == type->constEnd() || !it->refresh)
            continue;
        const std::function<void()> refresh = it->refresh;
        refresh();
    }
}

void ZRenderRectBase::resetBindedWidget()
{
    if (m_widgetBindEnabled) {
        for (auto type = m_bindings.begin(); type != m_bindings.end(); ++type) {
            for (auto it = type->begin(); it != type->end(); ++it) {
                if (it->clear)
                    it->clear();
            }
        }
    }
    for (auto type = m_bindings.constBegin(); type != m_bindings.constEnd(); ++type) {
        for (QWidget *widget : type->keys())
            disconnect(widget, nullptr, this, nullptr);
    }
    m_bindings.clear();
}

void ZRenderRectBase::setWidgetBindEnabled(bool enabled)
{
    m_widgetBindEnabled = enabled;
    updateBindedWidget(0xffff);
}
