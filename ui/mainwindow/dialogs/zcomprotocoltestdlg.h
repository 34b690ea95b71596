#pragma once

#include <QWidget>

#include "zglobal.h"

// The console protocol test page the developer tool shows in its dock. The protocol test is not
// built yet: the page says so. GUI thread only.
class ZV_EXPORT ZComProtocolTestDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZComProtocolTestDlg(QWidget *parent = nullptr);
};
