#pragma once

#include "zglobal.h"

#include "zdialogcontentbase.h"

// The about page of the Help menu: the program's name and version and a confirm button that ends
// the dialog. GUI thread only.
class ZV_EXPORT ZAboutDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAboutDialog(const QString &version, QWidget *parent = nullptr);
};
