#include "zfeedback.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "zconfiger.h"
#include "zmedianode.h"
#include "zmediadisplaywidget.h"
#include "zwebaddresspage.h"

ZFeedback::ZFeedback(QWidget *parent)
    : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZFeedback"));
    setStyleSheet(QStringLiteral("QLabel{color:#ffffff;}"));
    auto *column = new QVBoxLayout(this);
    auto *lead = new QLabel(tr("<html><head/><body><p>请将您的问题发送到反馈邮箱：</p></body></html>"), this);
    lead->setObjectName(QStringLiteral("label"));
    // The maker's address is its web site; there is no built-in mail address
    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("label_2"));
    showHelpWebSite(m_address, true);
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
    ZMediaDisplayWidget::revealFile(QDir(folder).absolutePath());
}
