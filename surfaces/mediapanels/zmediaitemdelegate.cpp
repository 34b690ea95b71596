#include "surfaces/mediapanels/zmediaitemdelegate.h"

#include <QLineEdit>

ZMediaItemDelegate::ZMediaItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void ZMediaItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem own(option);
    initStyleOption(&own, index);
    own.state &= ~QStyle::State_HasFocus;
    if (own.state & QStyle::State_Selected) {
        const QVariant foreground = index.data(Qt::ForegroundRole);
        own.palette.setColor(QPalette::HighlightedText,
                             foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color() : QColor());
    }
    QStyledItemDelegate::paint(painter, own, index);
    if (index.column() == 1 && m_paintHook)
        m_paintHook(painter, option, index);
}

QSize ZMediaItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_sizeHintHook) {
        int height = size.height();
        m_sizeHintHook(height, option, index);
        size.setHeight(height);
    }
    return size;
}

QWidget *ZMediaItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return new QLineEdit(parent);
}

void ZMediaItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    line->setText(text);
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    line->setSelection(0, dot < 0 ? text.size() : dot);
}

void ZMediaItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void ZMediaItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    Q_UNUSED(index)
    editor->setGeometry(option.rect);
}
