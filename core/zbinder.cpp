#include "zbinder.h"

ZBinder::ZBinder() : m_bindings(QSharedPointer<ZBindingMap>::create())
{
    m_pack.setBindings(m_bindings);
}

void ZBinder::bindProperty(const QString &key, const std::function<QVariant()> &getter,
                           const std::function<void(const QVariant &)> &setter)
{
    m_bindings->insert(key, ZBinding{getter, setter});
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
