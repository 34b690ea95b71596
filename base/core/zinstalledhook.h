#pragma once

#include <type_traits>
#include <utility>

// One hook that a lower layer calls and a higher layer installs at start-up: a function
// pointer, a std::function, a struct of them or an owned interface (std::unique_ptr). It lives in a
// function-local static, so it is empty (value-initialised) until installed, whichever static
// initialiser runs first. Tag tells two hooks of one type apart. Only the owner's source file
// touches it; its own install and call functions are what others see. Main thread.
template <typename Hook, typename Tag = Hook>
class ZInstalledHook
{
public:
    // The installed hook; empty until installed.
    static Hook &get()
    {
        static Hook hook{};
        return hook;
    }

    // Takes the hook over (an empty one uninstalls).
    static void install(Hook hook) { get() = std::move(hook); }

    // For an owned interface: the installed object, or one object of the interface's own class
    // (whose methods do nothing) while none is installed; never null.
    static auto object()
    {
        using Object = std::remove_reference_t<decltype(*std::declval<Hook &>())>;
        static Object none;
        Hook &hook = get();
        return hook ? &*hook : &none;
    }
};
