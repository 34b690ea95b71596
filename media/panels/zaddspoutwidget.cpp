#include "zaddspoutwidget.h"

#include "zspoutmediaitem.h"

#include <QFormLayout>
#include <QLineEdit>

#include "zsourcesizefields.h"

ZAddSpoutWidget::ZAddSpoutWidget(QWidget *parent) : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    m_sender = new QLineEdit(this);
    m_name = new QLineEdit(this);
    m_size = new ZSourceSizeFields(this);
    form->addRow(tr("发送端:"), m_sender);
    form->addRow(tr("显示名称:"), m_name);
    form->addRow(tr("尺寸:"), m_size);
}

st_SpoutSenderStru ZAddSpoutWidget::selectedSource() const
{
    st_SpoutSenderStru source;
    source.path = m_sender->text().trimmed();
    if (source.path.isEmpty())
        return source;
    source.name = m_name->text().trimmed();
    if (source.name.isEmpty())
        source.name = ZSpoutMediaItem::defaultName();
    source.width = m_size->sourceWidth();
    source.height = m_size->sourceHeight();
    return source;
}
