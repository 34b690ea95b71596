#include "zaddspoutwidget.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

ZAddSpoutWidget::ZAddSpoutWidget(QWidget *parent) : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    m_sender = new QLineEdit(this);
    m_name = new QLineEdit(this);
    m_width = new QSpinBox(this);
    m_height = new QSpinBox(this);
    for (QSpinBox *box : {m_width, m_height})
        box->setRange(0, 16384);
    m_width->setValue(1920);
    m_height->setValue(1080);
    form->addRow(tr("发送端:"), m_sender);
    form->addRow(tr("显示名称:"), m_name);
    form->addRow(tr("宽:"), m_width);
    form->addRow(tr("高:"), m_height);
}

st_SpoutSenderStru ZAddSpoutWidget::selectedSource() const
{
    st_SpoutSenderStru source;
    source.path = m_sender->text().trimmed();
    if (source.path.isEmpty())
        return source;
    source.name = m_name->text().trimmed();
    if (source.name.isEmpty())
        source.name = source.path;
    source.width = m_width->value();
    source.height = m_height->value();
    return source;
}
