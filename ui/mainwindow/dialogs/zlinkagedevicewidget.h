#pragma once

#include "zglobal.h"

#include <QWidget>

class QLabel;

// The device-linkage page: the user-defined network devices that follow the show. This program
// has no such devices yet, so the page says so. GUI thread only.
class ZV_EXPORT ZLinkageDeviceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZLinkageDeviceWidget(QWidget *parent = nullptr);

    QLabel *note() const { return m_note; }

private:
    QLabel *m_note;
};
