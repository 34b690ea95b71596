#include "surfaces/dialogs/panels/zshortcutsdlg.h"

#include <QLoggingCategory>
#include <QMouseEvent>

#include "surfaces/dialogs/panels/zshortcutsedit.h"

Q_LOGGING_CATEGORY(lcShortcutField, "Zorvane")

ZShortcutsDlg::ZShortcutsDlg(QWidget *parent) : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setMouseTracking(true);
    setReadOnly(true);
    m_overlay = new ZShortcutsEdit(this);
    m_overlay->hide();
    connect(m_overlay, &ZShortcutsEdit::currentTextSignals, this, &ZShortcutsDlg::setTextSlots);
}

void ZShortcutsDlg::setShortcutText(const QString &text)
{
    setText(text);
    m_overlay->setPlainText(text);
}

void ZShortcutsDlg::setTextSlots(const QString &text)
{
    Q_UNUSED(text)
    if (!m_overlay->isVisible())
        return;
    const QString captured = m_overlay->toPlainText();
    if (this->text() != captured)
        emit shortcutEditChanged(captured);
    m_overlay->hide();
    m_overlay->setAttribute(Qt::WA_InputMethodEnabled, true);
}

void ZShortcutsDlg::openOverlay()
{
    m_overlay->setPlainText(text());
    m_overlay->show();
    // An input method would swallow the key
    m_overlay->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay->setFocus(Qt::MouseFocusReason);
    m_overlay->moveCursor(QTextCursor::End);
}

void ZShortcutsDlg::mousePressEvent(QMouseEvent *event)
{
    openOverlay();
    event->accept();
}

void ZShortcutsDlg::mouseDoubleClickEvent(QMouseEvent *event)
{
    qCDebug(lcShortcutField) << "mouseDoubleClickEvent------------------->>>";
    openOverlay();
    event->accept();
}

void ZShortcutsDlg::focusOutEvent(QFocusEvent *event)
{
    Q_UNUSED(event)
}

void ZShortcutsDlg::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    m_overlay->setGeometry(0, 0, width(), height());
    m_overlay->hide();
}
