#pragma once

#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "base/core/zbinding.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// Binds keys of a data pack to getter and setter functions of a live object. The binder is the
// only strong owner of its binding map: once it is destroyed, the packs it bound fall back to
// their stored values.
class ZV_EXPORT ZBinder
{
public:
    using Binding = ZBinding;

    // A new empty binding map and a new pack bound to it.
    ZBinder();
    ZBinder(const ZBinder &) = delete;
    ZBinder &operator=(const ZBinder &) = delete;

    // Adds a key at the end, or replaces both functions of a key already bound.
    void bindProperty(const QString &key, const std::function<QVariant()> &getter,
                      const std::function<void(const QVariant &)> &setter);
    // Binds a key to a record field: the getter returns the field as a variant of its type, the
    // setter converts with QVariant's rules and stores the type's zero value when that fails.
    // The field must outlive the binder.
    void bindField(const QString &key, int *field);
    void bindField(const QString &key, float *field);
    void bindField(const QString &key, QString *field);
    void bindField(const QString &key, qint64 *field);
    void bindField(const QString &key, bool *field);
    ZDataPack pack() const { return m_pack; }
    // Makes the pack the binder's pack: the bound object takes over the values the pack stores,
    // then the pack's bound keys read and write the object.
    void attachPack(const ZDataPack &pack);

private:
    QSharedPointer<ZBindingMap> m_bindings;
    ZDataPack m_pack;
};
