#include "base/core/izetacards.h"

#include <memory>

#include "base/core/zinstalledhook.h"

IZetaCards::~IZetaCards() = default;

QList<QSharedPointer<st_ZetaCardInfoStru>> IZetaCards::inputCards()
{
    return {};
}

ZDataPack IZetaCards::saveCards()
{
    ZDataPack pack;
    pack.setName(QStringLiteral("Cards"));
    return pack;
}

void IZetaCards::loadCards(const ZDataPack &) {}

bool IZetaCards::applyPortModify(const QSharedPointer<st_ZetaPort> &, int, bool)
{
    return false;
}

namespace {
using ZetaCardsHook = ZInstalledHook<std::unique_ptr<IZetaCards>>;
} // namespace

IZetaCards *zetaCards()
{
    return ZetaCardsHook::object();
}

void installZetaCards(IZetaCards *cards)
{
    ZetaCardsHook::install(std::unique_ptr<IZetaCards>(cards));
}
