#include "surfaces/dialogs/settings/zfeedback.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"

ZFeedback::ZFeedback(QWidget *parent)
    : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZFeedback"));
    setStyleSheet(QStringLiteral("QLabel{color:#ffffff;}"));
    auto *column = new QVBoxLayout(this);
    auto *lead = new QLabel(tr("<html><head/><body><p>请将您的问题发送到反馈邮箱：</p></body></html>"), this);
    lead->setObjectName(QStringLiteral("label"));
    // The feedback mail address: none ships with the program, so the line stays empty (the help
    // web site is no mail address)
    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("label_2"));
    m_address->setOpenExternalLinks(false);
    auto *crash = new QLabel(
        tr("<html><head/><body><p>如果有闪退，或者异常退出，请以附件形式把日志文件发送到反馈邮箱：</p></body></html>"), this);
    crash->setObjectName(QStringLiteral("label_3"));
    crash->setWordWrap(true);
    m_dump = new QPushButton(tr("日志文件目录"), this);
    m_dump->setObjectName(QStringLiteral("pushButton"));
    column->addWidget(lead);
    column->addWidget(m_address);
    column->addWidget(crash);
    column->addWidget(m_dump, 0, Qt::AlignLeft);
    connect(m_dump, &QPushButton::clicked, this, &ZFeedback::openDumpDir);
    setFixedSize(360, 150);
}

void ZFeedback::openDumpDir()
{
    const QString folder = ZConfiger::getAppDataDumpPath();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    // The folder itself, not the one that holds it
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}
