#pragma once

#include <QEvent>
#include <QString>
#include <any>
#include <cmath>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "base/core/zglobal.h"

class QObject;

namespace zanydataevent {

// Checked number conversion: true when the source value is represented exactly as T.
template <class T, class S>
bool convertNumber(S source, T *out)
{
    if constexpr (std::is_integral_v<T> && std::is_integral_v<S>) {
        if constexpr (std::is_signed_v<S>) {
            if (source < 0) {
                if constexpr (!std::is_signed_v<T>)
                    return false;
                else if (static_cast<long long>(source) < static_cast<long long>(std::numeric_limits<T>::min()))
                    return false;
                *out = static_cast<T>(source);
                return true;
            }
        }
        if (static_cast<unsigned long long>(source) > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
            return false;
        *out = static_cast<T>(source);
        return true;
    } else if constexpr (std::is_floating_point_v<T> && std::is_integral_v<S>) {
        *out = static_cast<T>(source);
        return true;
    } else if constexpr (std::is_floating_point_v<T> && std::is_floating_point_v<S>) {
        const T converted = static_cast<T>(source);
        if (!std::isnan(source) && static_cast<S>(converted) != source)
            return false;
        *out = converted;
        return true;
    } else {
        // Floating values are not narrowed to integers.
        return false;
    }
}

template <class T, class... Sources>
bool convertAnyNumber(const std::any &payload, T *out)
{
    bool done = false;
    (void)((done = [&] {
        const Sources *source = std::any_cast<Sources>(&payload);
        return source && convertNumber<T, Sources>(*source, out);
    }()) || ...);
    return done;
}

} // namespace zanydataevent

// Message event carrying one typed value (std::any, copied per receiver) and its sender.
class ZV_EXPORT ZAnyDataEvent : public QEvent
{
public:
    // senderGuid is taken from the sender when it is a safe object.
    ZAnyDataEvent(int id, const std::any &payload, QObject *sender = nullptr);
    ~ZAnyDataEvent() override;

    // The payload as T. A payload of another type never throws: numbers convert when the value
    // fits exactly, a T* payload reads as const T*, anything else yields the fallback and a warning.
    template <class T>
    T value(const T &fallback = T()) const;

    // Whether the payload holds exactly a T.
    template <class T>
    bool holds() const { return payload.type() == typeid(T); }

    std::any payload;
    QObject *sender = nullptr;
    QString senderGuid;

private:
    void warnWrongType(const std::type_info &wanted) const;
};

template <class T>
T ZAnyDataEvent::value(const T &fallback) const
{
    if (const T *exact = std::any_cast<T>(&payload))
        return *exact;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        T converted{};
        if (zanydataevent::convertAnyNumber<T, int, unsigned int, long long, unsigned long long, long,
                                            unsigned long, short, unsigned short, signed char,
                                            unsigned char, double, float>(payload, &converted))
            return converted;
    } else if constexpr (std::is_pointer_v<T> && std::is_const_v<std::remove_pointer_t<T>>) {
        using Mutable = std::remove_const_t<std::remove_pointer_t<T>> *;
        if (const Mutable *pointer = std::any_cast<Mutable>(&payload))
            return *pointer;
    }
    warnWrongType(typeid(T));
    return fallback;
}
