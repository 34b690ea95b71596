#pragma once

#include <QList>
#include <QSharedPointer>

#include "base/core/st_zetaport.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

// The Zeta device's cards as the open project holds them, for the code below the device layer
// (the media library, the stages, the commands). The device layer implements it and installs it
// at start-up; until then every method does nothing and answers empty. Main thread.
class ZV_EXPORT IZetaCards
{
public:
    virtual ~IZetaCards();

    // The input cards in project order.
    virtual QList<QSharedPointer<st_ZetaCardInfoStru>> inputCards();
    // A new "Cards" pack of the input and output cards.
    virtual ZDataPack saveCards();
    // Both card lists from a "Cards" pack.
    virtual void loadCards(const ZDataPack &cards);
    // Kind 0 an input port, 1 an output port: sends the port to the device and keeps the record;
    // false for a port of the wrong type or kind.
    virtual bool applyPortModify(const QSharedPointer<st_ZetaPort> &port, int kind, bool save);
};

// The installed cards; never null.
ZV_EXPORT IZetaCards *zetaCards();
// Takes the cards over (null goes back to the ones that hold nothing).
ZV_EXPORT void installZetaCards(IZetaCards *cards);
