#pragma once

#include <QStyledItemDelegate>
#include <functional>

#include "base/core/zglobal.h"

// Paints the list's rows without a focus frame, sizes hidden rows to 0 and edits names in a
// plain line edit with the part before the last "." selected. GUI thread only.
class ZV_EXPORT ZMediaItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using SizeHintHook = std::function<void(int &height, const QStyleOptionViewItem &, const QModelIndex &)>;
    using PaintHook = std::function<void(QPainter *, const QStyleOptionViewItem &, const QModelIndex &)>;

    explicit ZMediaItemDelegate(QObject *parent = nullptr);

    void setSizeHintHook(const SizeHintHook &hook) { m_sizeHintHook = hook; }
    void setPaintHook(const PaintHook &hook) { m_paintHook = hook; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

signals:
    void editFinished();

private:
    SizeHintHook m_sizeHintHook;
    PaintHook m_paintHook;
};
