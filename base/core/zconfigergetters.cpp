#include "platform/zconfig/zconfiger.h"

// Typed reads of the configuration store.

QVariant ZConfiger::configVariant(const QString &key)
{
    auto it = configs.constFind(key);
    if (it == configs.constEnd())
        return QVariant();
    if (it->getter) {
        std::function<QVariant()> getter = it->getter;
        return getter();
    }
    return it->value;
}

namespace {
template <class V>
V convertConfig(const QVariant &value)
{
    const int wanted = qMetaTypeId<V>();
    if (value.userType() == wanted)
        return value.value<V>();
    QVariant copy = value;
    if (copy.isValid() && copy.convert(wanted))
        return copy.value<V>();
    return V();
}
} // namespace

QString ZConfiger::getConfigString(const QString &key)
{
    return convertConfig<QString>(configVariant(key));
}

int ZConfiger::getConfigInt(const QString &key)
{
    return convertConfig<int>(configVariant(key));
}

bool ZConfiger::getConfigBool(const QString &key)
{
    return convertConfig<bool>(configVariant(key));
}

qint64 ZConfiger::getConfigInt64(const QString &key)
{
    return convertConfig<qint64>(configVariant(key));
}

double ZConfiger::getConfigDouble(const QString &key)
{
    return convertConfig<double>(configVariant(key));
}

QByteArray ZConfiger::getConfigByteArray(const QString &key)
{
    return convertConfig<QByteArray>(configVariant(key));
}

QSize ZConfiger::getConfigSize(const QString &key)
{
    return convertConfig<QSize>(configVariant(key));
}
