#pragma once

#include <QImage>
#include <QPushButton>
#include <array>

#include "base/core/zglobal.h"

// One port of a Zeta card: shows one of up to four kinds (picture strips side by side), can be
// selected, and reports clicks by its index (its text). Inactive until given a kind. GUI thread only.
class ZV_EXPORT ZCardInOutPortControl : public QPushButton
{
    Q_OBJECT

public:
    explicit ZCardInOutPortControl(QWidget *parent = nullptr);

    void clearSelection();
    // Kind count held to 1 to 4; a picture that does not load keeps the previous kinds.
    void setPicture(const QString &path, int kindCount);
    void setSelected(bool selected);
    // Makes the port show kind (0 to 3) and become active; other kinds are ignored.
    void setKind(int kind);
    bool isSelectedPort() const { return selected; }
    // 0 normal, 1 hover, 2 pressed, 3 inactive.
    int mouseStateValue() const { return mouseState; }
    int kindValue() const { return kindIndex; }
    // The frame the port paints now.
    QImage currentFrame() const;

signals:
    void onClicked(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void cutKinds();
    void buildFrames();

    QImage picture;
    std::array<QImage, 4> kinds;
    int kindIndex = 1;
    int kindCount = 4;
    std::array<QImage, 4> frames;
    QRect frameRect;
    int mouseState = 3;
    bool selected = false;
};
