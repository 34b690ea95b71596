#include "base/common/widgets/zlabeleditor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextCodec>

ZLabelEditor::ZLabelEditor(QLabel *label, QObject *parent)
    : QObject(parent)
    , m_label(label)
{
    if (label)
        label->installEventFilter(this);
}

QString ZLabelEditor::limitBytes(const QString &text, int maxBytes)
{
    QTextCodec *codec = QTextCodec::codecForName("GB18030");
    if (!codec || maxBytes < 0)
        return text;
    const QByteArray bytes = codec->fromUnicode(text);
    if (bytes.size() <= maxBytes)
        return text;
    // Keep whole characters only: a character cut in two would come back as a replacement mark.
    QString kept;
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        const int length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, length);
        const int size = codec->fromUnicode(ch).size();
        if (used + size > maxBytes)
            break;
        kept += ch;
        used += size;
        i += length;
    }
    return kept;
}

void ZLabelEditor::startEdit()
{
    if (!m_label)
        return;
    auto *edit = new QLineEdit(m_label->parentWidget());
    edit->setGeometry(m_label->geometry());
    edit->setAlignment(m_label->alignment());
    edit->setText(m_label->text());
    edit->selectAll();
    if (m_validator)
        edit->setValidator(m_validator);
    edit->show();
    edit->setFocus();
    connect(edit, &QLineEdit::editingFinished, this, &ZLabelEditor::onEditFinished);
    m_editor = edit;
}

QAction *ZLabelEditor::renameAction()
{
    auto *action = new QAction(tr("重命名"), nullptr);
    connect(action, &QAction::triggered, this, &ZLabelEditor::startEdit);
    return action;
}

void ZLabelEditor::onEditFinished()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    disconnect(edit, &QLineEdit::editingFinished, this, &ZLabelEditor::onEditFinished);
    QString text = edit->text();
    if (m_maxLength != -1)
        text = limitBytes(text, m_maxLength);
    if (m_label && text != m_label->text() && (!m_checkFunction || m_checkFunction(text))) {
        emit editDone(text);
        m_label->setText(text);
    }
    edit->deleteLater();
}

bool ZLabelEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_label || !m_enabled)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick && (m_triggers & DoubleClick)) {
        startEdit();
    } else if (event->type() == QEvent::ContextMenu && (m_triggers & ContextMenu)) {
        QMenu menu;
        QAction *rename = menu.addAction(tr("重命名"));
        connect(rename, &QAction::triggered, this, &ZLabelEditor::startEdit);
        menu.exec(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
