#include "surfaces/dialogs/editors/table/ztabledelegate.h"

#include <QBrush>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include "surfaces/dialogs/editors/table/ztablemodel.h"

namespace {
QColor colourOf(const QVariant &value)
{
    if (value.userType() == QMetaType::QBrush)
        return value.value<QBrush>().color();
    return value.value<QColor>();
}
} // namespace

ZTableDelegate::ZTableDelegate(ZTableModel *model, QObject *parent) : QItemDelegate(parent), m_model(model)
{
}

QString ZTableDelegate::editorStyle(const QColor &text, const QColor &background, const QFont &font)
{
    QString family = font.family();
    family.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral("color: rgb(%1,%2,%3);").arg(text.red()).arg(text.green()).arg(text.blue())
        + QStringLiteral("background-color: rgb(%1, %2, %3);").arg(background.red()).arg(background.green()).arg(background.blue())
        + QStringLiteral("font:%1pt \"%2\";").arg(font.pointSize()).arg(family);
}

QWidget *ZTableDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QItemDelegate::createEditor(parent, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return editor;
    const QModelIndex cell = m_model->index(index.row(), index.column());
    line->setAlignment(Qt::Alignment(m_model->data(cell, Qt::TextAlignmentRole).toInt()));
    line->setStyleSheet(editorStyle(colourOf(m_model->data(cell, Qt::ForegroundRole)),
                                    colourOf(m_model->data(cell, Qt::BackgroundRole)),
                                    m_model->data(cell, Qt::FontRole).value<QFont>()));
    return editor;
}

void ZTableDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line) {
        QItemDelegate::setEditorData(editor, index);
        return;
    }
    line->setText(m_model->data(m_model->index(index.row(), index.column()), Qt::DisplayRole).toString());
    // The view selects the text after this; the editor may be gone by the next turn
    QPointer<QLineEdit> guarded(line);
    QMetaObject::invokeMethod(line, [guarded] {
        if (guarded)
            guarded->deselect();
    }, Qt::QueuedConnection);
}

void ZTableDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    emit const_cast<ZTableDelegate *>(this)->beforeEditDone();
    QItemDelegate::setModelData(editor, model, index);
}

void ZTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QModelIndex cell = m_model->index(index.row(), index.column());
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_Selected;
    const bool wrap = m_model->data(cell, ZTableModel::AutoLineRole).toBool();
    if (wrap)
        copy.features |= QStyleOptionViewItem::WrapText;
    else
        copy.features &= ~QStyleOptionViewItem::WrapText;
    QItemDelegate::paint(painter, copy, index);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, QColor(165, 207, 241, 128));
}
