#pragma once

#include <QLineEdit>

#include "base/core/zglobal.h"

class ZShortcutsEdit;

// A read-only field showing a one-key shortcut. A click opens a capture overlay of the same size;
// the next key is reported through shortcutEditChanged when it differs from the shown text and
// the overlay closes. The field never changes its own text: the owner calls setShortcutText once
// it accepts the key. GUI thread.
class ZV_EXPORT ZShortcutsDlg : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZShortcutsDlg(QWidget *parent = nullptr);

    // Sets the shown text and the overlay's text.
    void setShortcutText(const QString &text);
    ZShortcutsEdit *overlay() const { return m_overlay; }

signals:
    // The captured text (a digit, an upper-case letter or empty) when it differs from the shown one.
    void shortcutEditChanged(const QString &text);

public slots:
    // Closes the overlay, reporting its text when it differs; the argument is not used.
    void setTextSlots(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Does nothing: the line edit's own focus-out handling does not run.
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void openOverlay();

    ZShortcutsEdit *m_overlay = nullptr;
};
