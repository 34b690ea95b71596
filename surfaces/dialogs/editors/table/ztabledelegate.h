#pragma once

#include <QItemDelegate>

#include "base/core/zglobal.h"

class ZTableModel;

// Cells of the table editor: an in-place line editor that looks like its cell, a signal before
// an edit is written, and cells painted in their own colours under a light-blue film when selected.
class ZV_EXPORT ZTableDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    ZTableDelegate(ZTableModel *model, QObject *parent);

    // A line editor with the cell's alignment, colours and font.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The cell text, left unselected once the view has opened the editor.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // beforeEditDone, then the text is written.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The editor's style sheet for these colours and font.
    static QString editorStyle(const QColor &text, const QColor &background, const QFont &font);

signals:
    void beforeEditDone();

private:
    ZTableModel *m_model;
};
