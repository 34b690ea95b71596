#include "base/core/zsingletonregistry.h"

#include <cxxabi.h>
#include <cstdlib>
#include <mutex>

namespace {
struct RegistryData
{
    std::mutex mutex;
    QMap<QString, unsigned char> states;
};

RegistryData &registryData()
{
    static RegistryData data;
    return data;
}
} // namespace

void ZSingletonRegistry::setState(const QString &typeName, State state)
{
    RegistryData &data = registryData();
    std::lock_guard<std::mutex> lock(data.mutex);
    data.states.insert(typeName, state);
}

int ZSingletonRegistry::state(const QString &typeName)
{
    RegistryData &data = registryData();
    std::lock_guard<std::mutex> lock(data.mutex);
    auto it = data.states.constFind(typeName);
    return it == data.states.constEnd() ? -1 : int(it.value());
}

bool ZSingletonRegistry::isReleased(const QString &typeName)
{
    return state(typeName) == Released;
}

QMap<QString, unsigned char> ZSingletonRegistry::states()
{
    RegistryData &data = registryData();
    std::lock_guard<std::mutex> lock(data.mutex);
    return data.states;
}

QString ZSingletonRegistry::typeName(const char *mangledName)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangledName);
    std::free(demangled);
    return name;
}
