#include "base/toolkit/widgets/ztextfocus.h"

#include <QEvent>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace ztextfocus {

// Watches one field for its first show and then removes itself.
class FirstShow : public QObject
{
public:
    explicit FirstShow(QTextEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::Show) {
            m_edit->removeEventFilter(this);
            // After the dialog's own show has run (it puts the focus on its default button)
            QPointer<QTextEdit> edit(m_edit);
            QTimer::singleShot(0, edit, [edit] {
                if (!edit || !edit->isVisible())
                    return;
                edit->window()->activateWindow();
                edit->setFocus(Qt::OtherFocusReason);
                edit->selectAll();
            });
            deleteLater();
        }
        return false;
    }

private:
    QTextEdit *m_edit;
};

} // namespace ztextfocus

namespace ZUILIB {

void focusTextWhenShown(QTextEdit *edit)
{
    if (edit)
        new ztextfocus::FirstShow(edit);
}

} // namespace ZUILIB
