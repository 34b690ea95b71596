#pragma once

#include <QItemDelegate>
#include <functional>

#include "base/core/zglobal.h"

// An item delegate in which every painting and editing step can be replaced by a callback; an
// empty callback runs the standard step.
class ZV_EXPORT ZItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using EditorFactory = std::function<QWidget *(QWidget *, const QStyleOptionViewItem &, const QModelIndex &)>;

    explicit ZItemDelegate(QObject *parent = nullptr);

    // Paints items without selection, hover or focus marks.
    static ZItemDelegate *create();
    // Striped dark rows, a selection colour and text indented by the given pixels.
    static ZItemDelegate *create(int indent);
    // The standard editor of a delegate, for a factory that falls back to it.
    static EditorFactory standardEditorFactory(ZItemDelegate *delegate);

    std::function<void(QStyleOptionViewItem &)> optionAdjuster;
    std::function<void(QPainter *, const QStyleOptionViewItem &, const QModelIndex &)> painter;
    EditorFactory editorFactory;
    std::function<bool(QWidget *, QAbstractItemModel *, const QModelIndex &)> modelDataSetter;
    std::function<bool(QWidget *, const QStyleOptionViewItem &, const QModelIndex &)> editorGeometrySetter;
    std::function<void(QPainter *, const QStyleOptionViewItem &, const QModelIndex &)> backgroundPainter;
    std::function<void(QPainter *, const QStyleOptionViewItem &, const QRect &, Qt::CheckState)> checkPainter;
    std::function<void(QPainter *, const QStyleOptionViewItem &, const QRect &, const QPixmap &)> decorationPainter;
    std::function<void(QPainter *, const QStyleOptionViewItem &, const QRect &, const QString &)> displayPainter;
    std::function<void(QPainter *, const QStyleOptionViewItem &, const QRect &)> focusPainter;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void drawDisplay(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect, const QString &text) const override;
    void drawDecoration(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect, const QPixmap &pixmap) const override;
    void drawFocus(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect) const override;
    void drawCheck(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect, Qt::CheckState state) const override;
};
