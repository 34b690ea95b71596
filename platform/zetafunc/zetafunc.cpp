#include "zetafunc.h"

#include <atomic>

namespace zetafunc {
std::atomic<IZetaFunc *(*)()> factory{nullptr};
} // namespace zetafunc

extern "C" IZetaFunc *CreateZetaFunc()
{
    IZetaFunc *(*make)() = zetafunc::factory.load();
    return make ? make() : nullptr;
}

extern "C" void SetZetaFuncFactory(IZetaFunc *(*factory)())
{
    zetafunc::factory.store(factory);
}
