#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

namespace ZUILIB {
class ZToolButton;
}

// Which hosts take part in a synchronised clearing: this host and the related hosts of each
// relationship (2 master, 4 stand-by, 8 slave, 16 display) this host has. GUI thread only.
class ZV_EXPORT ZGlobalSelectRole : public QWidget
{
    Q_OBJECT

public:
    // relationBits: this host's relationships, as the network reports them; other bits are ignored.
    explicit ZGlobalSelectRole(int relationBits, QWidget *parent = nullptr);

    // The bits of the checked role buttons; "本机" adds none.
    int selectedRelations() const;
    bool isOwnHostChecked() const;
    // The button of "本机" (bit 0) or of a relationship bit; null for another bit.
    ZUILIB::ZToolButton *button(int bit) const;

private:
    ZUILIB::ZToolButton *m_self;
    ZUILIB::ZToolButton *m_roles[4];
};
