#include "base/core/zoperatorquestion.h"

#include <utility>

#include "base/core/zinstalledhook.h"

namespace zoperatorquestion {
using AskerHook = ZInstalledHook<ZOperatorAsker>;
} // namespace zoperatorquestion

ZOperatorAsker installOperatorAsker(ZOperatorAsker asker)
{
    ZOperatorAsker former = std::move(zoperatorquestion::AskerHook::get());
    zoperatorquestion::AskerHook::install(std::move(asker));
    return former;
}

int askOperator(const ZOperatorQuestion &question)
{
    const ZOperatorAsker &asker = zoperatorquestion::AskerHook::get();
    return asker ? asker(question) : ZOperatorQuestion::NoButton;
}
