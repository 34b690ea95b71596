#include "base/common/widgets/zitemdelegate.h"

#include <QPainter>

ZItemDelegate::ZItemDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

ZItemDelegate *ZItemDelegate::create()
{
    auto *delegate = new ZItemDelegate(nullptr);
    delegate->optionAdjuster = [](QStyleOptionViewItem &option) {
        option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    };
    return delegate;
}

ZItemDelegate *ZItemDelegate::create(int indent)
{
    auto *delegate = new ZItemDelegate(nullptr);
    delegate->optionAdjuster = [](QStyleOptionViewItem &option) { option.state |= QStyle::State_Active; };
    delegate->focusPainter = [](QPainter *, const QStyleOptionViewItem &, const QRect &) {};
    delegate->painter = [delegate, indent](QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) {
        if (delegate->backgroundPainter)
            delegate->backgroundPainter(p, option, index);
        else
            delegate->drawBackground(p, option, index);
        QStyleOptionViewItem textOption = option;
        textOption.state &= ~QStyle::State_Selected;
        delegate->drawDisplay(p, textOption, option.rect.adjusted(indent, 0, 0, 0),
                              index.data(Qt::DisplayRole).toString());
    };
    delegate->backgroundPainter = [](QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) {
        QColor color;
        if (option.state & QStyle::State_Selected)
            color = QColor(QStringLiteral("#223D5D"));
        else if (index.row() % 2)
            color = QColor(QStringLiteral("#3c3d41"));
        else
            color = QColor(QStringLiteral("#2a2a2b"));
        p->fillRect(option.rect, color);
    };
    return delegate;
}

ZItemDelegate::EditorFactory ZItemDelegate::standardEditorFactory(ZItemDelegate *delegate)
{
    return [delegate](QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) {
        return delegate->QItemDelegate::createEditor(parent, option, index);
    };
}

void ZItemDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem adjusted = option;
    if (optionAdjuster)
        optionAdjuster(adjusted);
    if (painter)
        painter(p, adjusted, index);
    else
        QItemDelegate::paint(p, adjusted, index);
}

QWidget *ZItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (editorFactory)
        return editorFactory(parent, option, index);
    return QItemDelegate::createEditor(parent, option, index);
}

void ZItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (modelDataSetter && !modelDataSetter(editor, model, index))
        return;
    QItemDelegate::setModelData(editor, model, index);
}

void ZItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (editorGeometrySetter && !editorGeometrySetter(editor, option, index))
        return;
    QItemDelegate::updateEditorGeometry(editor, option, index);
}

void ZItemDelegate::drawDisplay(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect, const QString &text) const
{
    if (displayPainter)
        displayPainter(p, option, rect, text);
    else
        QItemDelegate::drawDisplay(p, option, rect, text);
}

void ZItemDelegate::drawDecoration(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect, const QPixmap &pixmap) const
{
    if (decorationPainter)
        decorationPainter(p, option, rect, pixmap);
    else
        QItemDelegate::drawDecoration(p, option, rect, pixmap);
}

void ZItemDelegate::drawFocus(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect) const
{
    if (focusPainter)
        focusPainter(p, option, rect);
    else
        QItemDelegate::drawFocus(p, option, rect);
}

void ZItemDelegate::drawCheck(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect, Qt::CheckState state) const
{
    if (checkPainter)
        checkPainter(p, option, rect, state);
    else
        QItemDelegate::drawCheck(p, option, rect, state);
}
