#include "zmediaerrordialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "zmediaitembase.h"

ZMediaErrorDialog::ZMediaErrorDialog(QWidget *parent)
    : ZDialogContentBase(parent), m_name(new QLabel(this)), m_path(new QLabel(this)), m_error(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    for (QLabel *label : {m_name, m_path, m_error}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    }
    m_error->setStyleSheet(QStringLiteral("color:red;"));
    setFixedSize(420, 140);
}

void ZMediaErrorDialog::setParam(void *param)
{
    const auto *item = static_cast<const ZMediaItemBase *>(param);
    if (!item)
        return;
    m_name->setText(item->name());
    m_path->setText(item->path());
    m_error->setText(item->info().excp);
}

QString ZMediaErrorDialog::errorText() const
{
    return m_error->text();
}
