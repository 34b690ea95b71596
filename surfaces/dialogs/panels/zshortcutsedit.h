#pragma once

#include <QTextEdit>

#include "base/core/zglobal.h"

// The capture overlay of the shortcut field: one key press becomes "0".."9", "A".."Z" or the
// empty text (modifiers ignored, keypad digits as digits); a modifier key pressed and released
// alone gives the empty text. Nothing can be typed. GUI thread.
class ZV_EXPORT ZShortcutsEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit ZShortcutsEdit(QWidget *parent = nullptr);

    // The text a Qt key code captures: a digit, an upper-case letter, else empty.
    static QString keyText(int key);

signals:
    // The text formed by the last key press.
    void currentTextSignals(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Hides the overlay without reporting anything.
    void focusOutEvent(QFocusEvent *event) override;

private:
    void capture(const QString &text);

    bool m_modifierHeld = false;
};
