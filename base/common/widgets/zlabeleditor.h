#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "base/core/zglobal.h"

class QAction;
class QLabel;

class QValidator;

// Makes a label's text editable in place: a double click (or the context menu's "重命名") lays a
// line edit over the label; when editing ends the text is vetted, announced and shown.
class ZV_EXPORT ZLabelEditor : public QObject
{
    Q_OBJECT

public:
    enum Trigger { DoubleClick = 1, ContextMenu = 2 };

    ZLabelEditor(QLabel *label, QObject *parent = nullptr);

    void setTriggers(int triggers) { m_triggers = triggers; }
    // Longest text in bytes of GB18030; -1 for no limit.
    void setMaxLength(int bytes) { m_maxLength = bytes; }
    void setValidator(QValidator *validator) { m_validator = validator; }
    void setCheckFunction(std::function<bool(const QString &)> check) { m_checkFunction = std::move(check); }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void startEdit();
    // A new action whose triggering starts an edit; the caller owns it.
    QAction *renameAction();

    // The line edit of the latest edit, while it runs.
    QLineEdit *currentEditor() const { return m_editor; }
    // Cuts a text to at most maxBytes bytes of GB18030, never in the middle of a character.
    static QString limitBytes(const QString &text, int maxBytes);

signals:
    void editDone(const QString &text);

public slots:
    void onEditFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_label;
    int m_triggers = DoubleClick | ContextMenu;
    int m_maxLength = -1;
    bool m_enabled = true;
    std::function<bool(const QString &)> m_checkFunction;
    QValidator *m_validator = nullptr;
    QPointer<QLineEdit> m_editor;
};
