#include "surfaces/mainwindow/dialogs/zaboutdialog.h"

#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zlanguagemanager.h"
#include "base/core/zmsgengine.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/core/zupdatemanager.h"
#include "base/core/zmessageids.h"

ZAboutDialog::ZAboutDialog(const QString &version, QWidget *parent)
    : ZDialogContentBase(parent)
{
    setFixedSize(640, 432);
    setStyleSheet(QStringLiteral("QLabel{color:rgb(200,201,201);font-size:15px;font-family:\"微软雅黑\";}"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("label_picture"));
    const QPixmap picture = aboutPicture();
    m_picture->setPixmap(picture);
    m_picture->setGeometry(0, 0, 641, picture.isNull() ? 320 : picture.height());
    auto *caption = new QLabel(tr("版本号："), this);
    caption->setObjectName(QStringLiteral("label_caption"));
    caption->setGeometry(52, 330, 60, 25);
    m_version = new QLabel(version, this);
    m_version->setObjectName(QStringLiteral("label_version"));
    m_version->setGeometry(110, 330, 91, 25);
    m_check = new QPushButton(tr("检查更新"), this);
    m_check->setObjectName(QStringLiteral("btnUpdate"));
    m_check->setGeometry(205, 330, 75, 25);
    m_check->setStyleSheet(QStringLiteral("QPushButton{color:white;font-size:12px;}"));
    m_confirm = new ZUILIB::ZToolButton(this);
    m_confirm->setObjectName(QStringLiteral("btnConfirm"));
    m_confirm->setText(tr("确定"));
    m_confirm->setGeometry(507, 385, 60, 26);
    m_confirm->setFixedSize(60, 26);
    ZUILIB::setButtonImageWithLayout(m_confirm, QImage(QStringLiteral(":/dialog/Resources/dialog/btn_confirm_dis_nor_hot_pre.png")),
                                     {}, {});
    connect(m_confirm, &QAbstractButton::clicked, this, &ZAboutDialog::ok);
    connect(m_check, &QPushButton::clicked, this, &ZAboutDialog::update);
    ZMsgEngine::instance()->subscribe(this, ZMsg::CheckEnded);
}

ZAboutDialog::~ZAboutDialog()
{
    ZMsgEngine::instance()->unsubscribe(this, ZMsg::CheckEnded);
}

QPixmap ZAboutDialog::aboutPicture()
{
    if (ZLanguageManager *languages = ZLanguageManager::instance()) {
        const QString path = languages->aboutImagePath();
        if (QFileInfo(path).isFile()) {
            const QPixmap own(path);
            if (!own.isNull())
                return own;
        }
    }
    return QPixmap(QStringLiteral(":/help/Resources/help/about-zhcn.png"));
}

QString ZAboutDialog::versionText() const
{
    return m_version->text();
}

void ZAboutDialog::ok()
{
    done(ZFrameDialog::Yes);
}

void ZAboutDialog::update()
{
    m_check->setEnabled(false);
    ZUpdateManager::instance()->checkForUpdate();
}

void ZAboutDialog::customEvent(QEvent *event)
{
    if (int(event->type()) == ZMsg::CheckEnded)
        m_check->setEnabled(true);
}
