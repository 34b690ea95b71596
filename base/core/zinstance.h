#pragma once

#include <QDebug>
#include <atomic>
#include <exception>
#include <mutex>
#include <typeinfo>

#include "base/core/zreleaselist.h"
#include "base/core/zsingletonregistry.h"

// Runs a maker once. A maker that throws leaves it unrun, so the next call tries again: the
// standard call_once promises that too, but ThreadSanitizer's pthread_once keeps its flag taken
// after a throw, and the retry waited for ever.
class ZOnce
{
public:
    constexpr ZOnce() noexcept = default;

    template <class Make>
    void run(Make &&make)
    {
        if (m_done.load(std::memory_order_acquire))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_done.load(std::memory_order_relaxed))
            return;
        make();
        m_done.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
};

// Mix-in base of a process-wide singleton. The class's constructor sets autoRelease when the
// release list should delete the object at shutdown.
template <class T>
class Instance
{
public:
    // The one object, created on first use; null once it has been released.
    static T *instance();
    static QString singletonTypeName() { return ZSingletonRegistry::typeName(typeid(T).name()); }

protected:
    Instance() = default;
    bool autoRelease = false;

private:
    static void create();

    // Read without the once flag once made (singletons are looked up on every command)
    static inline std::atomic<T *> s_object{nullptr};
    static inline ZOnce s_once;
};

// Puts a singleton just made into its slot and records it under its type name; with autoRelease
// the release list deletes it at shutdown and empties the slot. Instance uses it, and so does a
// class below core that keeps its own slot (the settings store).
template <class T>
void adoptSingleton(std::atomic<T *> &slot, T *object, bool autoRelease)
{
    slot = object;
    const QString name = ZSingletonRegistry::typeName(typeid(T).name());
    ZSingletonRegistry::setState(name, ZSingletonRegistry::Created);
    if (autoRelease) {
        std::atomic<T *> *kept = &slot;
        registerReleaseCallback([name, kept]() {
            qDebug("Delete Singleton : %s", qPrintable(name));
            ZSingletonRegistry::setState(name, ZSingletonRegistry::Released);
            T *doomed = kept->exchange(nullptr);
            delete doomed;
        }, name.toStdString());
    }
}

template <class T>
void Instance<T>::create()
{
    T *object = new T();
    adoptSingleton(s_object, object, static_cast<Instance<T> *>(object)->autoRelease);
}

template <class T>
T *Instance<T>::instance()
{
    if (T *object = s_object.load(std::memory_order_acquire))
        return object;
    // A throwing constructor leaves the flag unset, so the next call tries again.
    s_once.run(&Instance<T>::create);
    return s_object.load(std::memory_order_acquire);
}
