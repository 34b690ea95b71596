#include "base/core/zbinder.h"

ZBinder::ZBinder() : m_bindings(QSharedPointer<ZBindingMap>::create())
{
    m_pack.setBindings(m_bindings);
}

void ZBinder::bindProperty(const QString &key, const std::function<QVariant()> &getter,
                           const std::function<void(const QVariant &)> &setter)
{
    m_bindings->insert(key, ZBinding{getter, setter});
}

void ZBinder::bindField(const QString &key, int *field)
{
    bindProperty(
        key, [field]() { return QVariant(*field); },
        [field](const QVariant &value) {
            if (value.userType() == QMetaType::Int) {
                *field = value.toInt();
                return;
            }
            bool ok = false;
            const int converted = value.toInt(&ok);
            *field = ok ? converted : 0;
        });
}

void ZBinder::bindField(const QString &key, float *field)
{
    bindProperty(
        key, [field]() { return QVariant(*field); },
        [field](const QVariant &value) {
            if (value.userType() == QMetaType::Float) {
                *field = value.toFloat();
                return;
            }
            bool ok = false;
            const float converted = value.toFloat(&ok);
            *field = ok ? converted : 0.0f;
        });
}

void ZBinder::bindField(const QString &key, QString *field)
{
    bindProperty(
        key, [field]() { return QVariant(*field); },
        [field](const QVariant &value) {
            if (value.userType() == QMetaType::QString) {
                *field = value.toString();
                return;
            }
            QVariant copy = value;
            *field = copy.convert(QMetaType::QString) ? copy.toString() : QString();
        });
}

void ZBinder::bindField(const QString &key, qint64 *field)
{
    bindProperty(
        key, [field]() { return QVariant(*field); },
        [field](const QVariant &value) {
            if (value.userType() == QMetaType::LongLong) {
                *field = value.toLongLong();
                return;
            }
            bool ok = false;
            const qint64 converted = value.toLongLong(&ok);
            *field = ok ? converted : 0;
        });
}

void ZBinder::bindField(const QString &key, bool *field)
{
    bindProperty(
        key, [field]() { return QVariant(*field); },
        [field](const QVariant &value) {
            if (value.userType() == QMetaType::Bool) {
                *field = value.toBool();
                return;
            }
            QVariant copy = value;
            *field = copy.convert(QMetaType::Bool) ? copy.toBool() : false;
        });
}

void ZBinder::attachPack(const ZDataPack &pack)
{
    if (m_pack.isSameNode(pack) || !pack.isValid())
        return;
    m_pack = pack;
    static const QString runtimePrefix = QStringLiteral("runtime_");
    for (const auto &pair : *m_bindings) {
        if (!pair.second.setter)
            continue;
        if (pair.first.startsWith(runtimePrefix)) {
            if (m_pack.containsRuntime(pair.first))
                pair.second.setter(m_pack.runtimeValue(pair.first));
        } else if (m_pack.contains(pair.first)) {
            pair.second.setter(m_pack.value(pair.first));
        }
    }
    m_pack.setBindings(m_bindings);
}
