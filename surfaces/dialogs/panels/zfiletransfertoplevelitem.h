#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QHBoxLayout;
class QLabel;
namespace ZUILIB {
class ZToolButton;
}

// The top row of one host on the file-transfer page: an icon, the host's label, a retry button
// (hidden; the page sets it up and shows it) and the transfer state. It shows only what it is
// given. GUI thread only.
class ZV_EXPORT ZFileTransferTopLevelItem : public QWidget
{
    Q_OBJECT

public:
    explicit ZFileTransferTopLevelItem(const QString &hostLabel, QWidget *parent = nullptr);
    ~ZFileTransferTopLevelItem() override;

    // 0 "传输中", 1 "传输完成" in white; 2 "传输失败", 3 "空间不足" in red; any other: no text, white.
    void setState(int state);

    QLabel *iconLabel() const { return m_icon; }
    QLabel *hostLabel() const { return m_host; }
    QLabel *stateLabel() const { return m_state; }
    ZUILIB::ZToolButton *retryButton() const { return m_retry; }

private:
    QHBoxLayout *m_layout;
    QLabel *m_icon;
    QLabel *m_host;
    ZUILIB::ZToolButton *m_retry;
    QLabel *m_state;
};
