#pragma once

#include <QList>
#include <QMap>
#include <QPair>

#include "base/core/zcommandfactory.h"
#include "base/core/zdatapack.h"

namespace commandtest {

// While it lives, notes every pack the factory builds a command of the types from (a copy, in
// order); the registered classes are built from them and run as before.
class FactoryPacks
{
public:
    explicit FactoryPacks(const QList<int> &types)
    {
        QMap<int, ZCMD::CommandFactory> &factories = ZCMD::commandFactories();
        for (int type : types) {
            const ZCMD::CommandFactory real = factories.value(type);
            m_saved.insert(type, real);
            factories[type] = [this, type, real](const ZDataPack &pack) {
                packs.append({type, pack.clone()});
                return real ? real(pack) : ZCMD::ZCommandPtr();
            };
        }
    }
    ~FactoryPacks()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            ZCMD::commandFactories()[it.key()] = it.value();
    }
    FactoryPacks(const FactoryPacks &) = delete;
    FactoryPacks &operator=(const FactoryPacks &) = delete;

    // The wire form of each pack built from, by type, in order
    QList<QByteArray> bytesOf(int type) const
    {
        QList<QByteArray> list;
        for (const auto &entry : packs) {
            if (entry.first == type)
                list << entry.second.toByteArray();
        }
        return list;
    }

    QList<QPair<int, ZDataPack>> packs;

private:
    QMap<int, ZCMD::CommandFactory> m_saved;
};

// The wire form of the pack a command's argument constructor wrote
inline QByteArray wireOf(const ZCMD::ZCommandBase &command)
{
    return command.pack().clone().toByteArray();
}

} // namespace commandtest
