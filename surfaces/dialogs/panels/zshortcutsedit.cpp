#include "surfaces/dialogs/panels/zshortcutsedit.h"

#include <QKeyEvent>

ZShortcutsEdit::ZShortcutsEdit(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("ZShortcutsEdit"));
    setContextMenuPolicy(Qt::NoContextMenu);
}

QString ZShortcutsEdit::keyText(int key)
{
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return QString(QChar(key));
    return QString();
}

namespace {
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}
} // namespace

void ZShortcutsEdit::capture(const QString &text)
{
    m_modifierHeld = false;
    setPlainText(text);
    emit currentTextSignals(text);
    moveCursor(QTextCursor::End);
}

void ZShortcutsEdit::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // A modifier goes down before the key it modifies: wait for that key
    if (isModifierKey(event->key())) {
        m_modifierHeld = true;
        return;
    }
    capture(keyText(event->key()));
}

void ZShortcutsEdit::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    // A modifier released with no key between: the modifier alone, the empty text
    if (m_modifierHeld && isModifierKey(event->key()) && !event->isAutoRepeat())
        capture(QString());
}

void ZShortcutsEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    m_modifierHeld = false;
    hide();
}
