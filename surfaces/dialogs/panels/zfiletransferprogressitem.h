#pragma once

#include <QWidget>

#include "surfaces/dialogs/panels/st_transferfileinfo.h"
#include "base/core/zglobal.h"

// The painted row of one transferred file: thumbnail, name, progress bar and percentage, or the
// reason of its failure. Main thread.
class ZV_EXPORT ZFileTransferProgressItem : public QWidget
{
    Q_OBJECT

public:
    ZFileTransferProgressItem(const TransferFileInfoPtr &info, QWidget *parent = nullptr);

    TransferFileInfoPtr info() const { return m_info; }
    // Replaces the record and schedules a repaint.
    void setInfo(const TransferFileInfoPtr &info);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TransferFileInfoPtr m_info;
};
