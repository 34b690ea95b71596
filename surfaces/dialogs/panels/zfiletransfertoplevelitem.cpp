#include "surfaces/dialogs/panels/zfiletransfertoplevelitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>

#include "base/toolkit/uilib/ztoolbutton.h"

ZFileTransferTopLevelItem::ZFileTransferTopLevelItem(const QString &hostLabel, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_icon(new QLabel(this))
    , m_host(new QLabel(this))
    , m_retry(new ZUILIB::ZToolButton(this))
    , m_state(new QLabel(this))
{
    setObjectName(QStringLiteral("ZFileTransferTopLevelItem"));
    resize(300, 35);
    setMinimumWidth(300);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_icon->setObjectName(QStringLiteral("lbl_icon"));
    m_icon->setFixedSize(26, 26);
    m_icon->setStyleSheet(QStringLiteral("background: transparent;"));
    m_icon->setPixmap(QPixmap(QStringLiteral(":/settingPanel/Resources/settingPanel/icon_iplist.png")));
    m_host->setObjectName(QStringLiteral("lbl_ip"));
    m_host->setMinimumWidth(105);
    m_host->setStyleSheet(QStringLiteral("background: transparent;"));
    m_host->setText(hostLabel);
    m_retry->setObjectName(QStringLiteral("btn_retry"));
    m_retry->setText(tr("重试"));
    m_retry->setStyleSheet(QString());
    m_state->setObjectName(QStringLiteral("lbl_state"));
    m_state->setMinimumWidth(50);
    m_state->setStyleSheet(QStringLiteral("background: transparent;"));
    m_state->setText(tr("传输中"));
    m_layout->addWidget(m_icon);
    m_layout->addWidget(m_host);
    m_layout->addItem(new QSpacerItem(17, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_layout->addWidget(m_retry);
    m_layout->addWidget(m_state);
    m_retry->hide();
    QMetaObject::connectSlotsByName(this);
}

ZFileTransferTopLevelItem::~ZFileTransferTopLevelItem() = default;

void ZFileTransferTopLevelItem::setState(int state)
{
    QString text;
    bool red = false;
    switch (state) {
    case 0:
        text = tr("传输中");
        break;
    case 1:
        text = tr("传输完成");
        break;
    case 2:
        text = tr("传输失败");
        red = true;
        break;
    case 3:
        text = tr("空间不足");
        red = true;
        break;
    default:
        break;
    }
    m_state->setText(text);
    m_state->setStyleSheet(red ? QStringLiteral("background:transparent; color: red")
                               : QStringLiteral("background:transparent; color: white"));
}
