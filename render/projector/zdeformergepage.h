#pragma once

#include <QDialog>
#include <QPointer>

#include "zglobal.h"

class ZMonitorItem;

// The warp and blend page of one monitor or screen, shown non-modal beside its output.
class ZV_EXPORT ZDeforMergePage : public QDialog
{
    Q_OBJECT

public:
    explicit ZDeforMergePage(QWidget *parent = nullptr);

    // The item the page edits; titles the page "投影融合-" and the item's name.
    void setMonitor(ZMonitorItem *item);
    ZMonitorItem *monitor() const;

    // Stays on top with its top-left corner at the point (its size kept), activated and shown.
    static void showAt(ZDeforMergePage *page, const QPoint &point);

private:
    QPointer<ZMonitorItem> m_item;
};
