#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;

// The Help menu's "联系我们": the maker's hotline, web site and messaging account. Only the web
// site ("HelpWebSite") is known to this build; the other fields stay empty. GUI thread only.
class ZV_EXPORT ZContactDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZContactDialog(QWidget *parent = nullptr);

    QLabel *addressLabel() const { return m_site; }

private:
    QLabel *m_site = nullptr;
};
