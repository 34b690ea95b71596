#pragma once

#include <QColor>
#include <QPushButton>
#include <QWidget>

#include "base/core/zglobal.h"

// A checkable push button framed in one pixel: blue (0,160,233) when checked, dark (52,58,71)
// while the mouse is over it, else its foreground colour.
class ZV_EXPORT ZCheckButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ZCheckButton(QWidget *parent = nullptr);
    // The frame's colour now.
    QColor frameColor() const;
    bool isHovered() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hover = false;
    QColor m_checkedColor;
    QColor m_hoverColor;
};

// A colour swatch and a "..." button that opens the colour dialog; clicked() after a click on the
// swatch and after a colour was chosen.
class ZV_EXPORT ZColorButton : public QWidget
{
    Q_OBJECT

public:
    explicit ZColorButton(QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    // Stores the colour; the swatch shows it opaque. Emits nothing.
    void setColor(const QColor &color);
    QPushButton *swatch() const { return m_swatch; }
    QPushButton *moreButton() const { return m_more; }

signals:
    void clicked();

private:
    void chooseColor();

    QColor m_color = Qt::white;
    QPushButton *m_swatch = nullptr;
    QPushButton *m_more = nullptr;
};
