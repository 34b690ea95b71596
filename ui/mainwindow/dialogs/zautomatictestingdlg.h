#pragma once

#include <QWidget>

#include "zglobal.h"

// The self-test page the developer tool shows in its dock. The timed random operations are not
// built yet: the page says so. GUI thread only.
class ZV_EXPORT ZAutomaticTestingDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZAutomaticTestingDlg(QWidget *parent = nullptr);
};
