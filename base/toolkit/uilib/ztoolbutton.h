#pragma once

#include <QPushButton>
#include <functional>

#include "base/core/zglobal.h"

namespace ZUILIB {

// The push button of the whole interface. Its look is a callback that paints the button from a
// state word (1 disabled, 2 checked, 4 hovered, 8 pressed, 0x10 focus); without one it paints as a
// plain QPushButton. Looks are installed by the ZUILIB free functions. GUI thread only.
class ZV_EXPORT ZToolButton : public QPushButton
{
    Q_OBJECT

public:
    enum StateBit { Disabled = 1, Checked = 2, Hovered = 4, Pressed = 8, Focused = 0x10 };

    // What an option painter is handed on each paint.
    struct ToolOption
    {
        int state = 0;
        QString text;
        ZToolButton *button = nullptr;
    };

    using StatePainter = std::function<void(QPainter &, int state)>;

    explicit ZToolButton(QWidget *parent = nullptr);
    ~ZToolButton() override;

    // The state word the next paint uses.
    int stateWord() const;
    // The state word of any button, with its hover flag given.
    static int stateWordOf(const QAbstractButton *button, bool hovered);
    bool isHovered() const { return hovered; }
    bool hasLook() const { return bool(painter); }

    // Replace the painter or the pre-painter (run first on every paint) and repaint.
    void setPainter(StatePainter look);
    void setPrePainter(StatePainter look);

signals:
    // Emitted by setButtonColor only, with the new valid colour.
    void colorChanged(const QColor &color);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool hovered = false;
    StatePainter prePainter;
    StatePainter painter;
};

} // namespace ZUILIB
