#include "surfaces/dialogs/media/zmediaerrordialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobjectregistry.h"

ZMediaErrorDialog::ZMediaErrorDialog(QWidget *parent)
    : ZDialogContentBase(parent), m_type(new QLabel(this)), m_error(new QLabel(this)), m_path(new QLabel(this)),
      m_copy(new QPushButton(tr("复制"), this))
{
    m_type->setObjectName(QStringLiteral("type"));
    m_error->setObjectName(QStringLiteral("error"));
    m_path->setObjectName(QStringLiteral("path"));
    m_copy->setObjectName(QStringLiteral("copy"));
    m_copy->setFixedWidth(40);
    auto *grid = new QGridLayout(this);
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    grid->addWidget(new QLabel(tr("媒体类型："), this), 0, 0);
    grid->addWidget(m_type, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("错误原因："), this), 1, 0, topLeft);
    grid->addWidget(m_error, 1, 1, 1, 2);
    grid->addWidget(new QLabel(tr("文件路径"), this), 2, 0, topLeft);
    grid->addWidget(m_path, 2, 1);
    grid->addWidget(m_copy, 2, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    // The value labels fill their cells (a label placed by alignment keeps its first guess of a
    // size and cuts a long text); their texts sit left and top
    for (QLabel *label : {m_error, m_path}) {
        label->setAlignment(topLeft);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    connect(m_copy, &QPushButton::clicked, this, &ZMediaErrorDialog::on_copy_clicked);
    resize(405, 161);
}

void ZMediaErrorDialog::setParam(void *param)
{
    auto *item = static_cast<ZMediaItemBase *>(param);
    if (!item)
        return;
    m_itemGuid = item->guid();
    m_type->setText(item->typeName());
    m_error->setText(item->info().excp);
    m_path->setText(item->path());
    fitText();
}

void ZMediaErrorDialog::showEvent(QShowEvent *event)
{
    ZDialogContentBase::showEvent(event);
    fitText();
}

void ZMediaErrorDialog::fitText()
{
    const int needed = layout()->heightForWidth(width());
    if (needed > minimumHeight())
        setMinimumHeight(needed);
}

QString ZMediaErrorDialog::errorText() const
{
    return m_error->text();
}

void ZMediaErrorDialog::on_copy_clicked()
{
    auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(m_itemGuid));
    if (item && !item->isRemoved())
        QApplication::clipboard()->setText(item->path(), QClipboard::Clipboard);
}
