#pragma once

#include "zglobal.h"

#include "zdialogcontentbase.h"

class QLabel;

// A Help page that points to the maker's web site, the setting "HelpWebSite": a link for an http
// or https address, else a note that none is set. GUI thread only.
class ZV_EXPORT ZWebAddressPage : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZWebAddressPage(const QString &lead, QWidget *parent);

    QLabel *addressLabel() const { return m_address; }

private:
    QLabel *m_address;
};
