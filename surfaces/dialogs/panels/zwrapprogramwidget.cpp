#include "surfaces/dialogs/panels/zwrapprogramwidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "actions/commands/cmdprogramplaypause.h"
#include "actions/commands/cmdremoveprogram.h"
#include "base/core/zcommandmanager.h"
#include "model/show/zprogramitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"

using ZUILIB::ZToolButton;

namespace {
QString picture(const char *name)
{
    return QStringLiteral(":/settingPanel/Resources/settingPanel/") + QLatin1String(name);
}
} // namespace

ZWrapProgramWidget::ZWrapProgramWidget(ZProgramItem *program, QWidget *parent)
    : QWidget(parent), m_program(program)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZWrapProgramWidget"));
    resize(317, 83);
    setWindowTitle(tr("ZWrapProgramWidget"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("frame"));
    m_header->setFixedHeight(32);
    m_header->setFrameShape(QFrame::StyledPanel);
    m_header->setFrameShadow(QFrame::Raised);
    auto *row = new QHBoxLayout(m_header);
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 8, 0);
    const auto tool = [this, row](const char *name, int size) {
        auto *button = new ZToolButton(m_header);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(size, size);
        row->addWidget(button);
        return button;
    };
    ZToolButton *fold = tool("btn_fold", 18);
    auto *name = new QLabel(program ? program->getName() : QString(), m_header);
    name->setObjectName(QStringLiteral("label_name"));
    row->addWidget(name);
    row->addSpacerItem(new QSpacerItem(28, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ZToolButton *remove = tool("btn_disablePlay", 22);
    ZToolButton *stop = tool("btn_stop", 22);
    m_playPause = tool("btn_playPause", 22);
    column->addWidget(m_header);
    m_files = new QFrame(this);
    m_files->setObjectName(QStringLiteral("frame_files"));
    m_files->setFrameShape(QFrame::StyledPanel);
    m_files->setFrameShadow(QFrame::Raised);
    m_files->setStyleSheet(QStringLiteral("background:#0b0b0b;"));
    auto *outer = new QVBoxLayout(m_files);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(1, 1, 1, 1);
    m_fileLayout = new QVBoxLayout;
    m_fileLayout->setObjectName(QStringLiteral("vlayout_files"));
    m_fileLayout->setSpacing(1);
    const QMargins margins = m_fileLayout->contentsMargins();
    m_fileLayout->setContentsMargins(margins.left(), 1, 1, 1);
    outer->addLayout(m_fileLayout);
    column->addWidget(m_files);

    // Nothing shows the header again; its controls stay wired
    m_header->hide();
    ZUILIB::setCheckedImageFiles(fold, picture("btn_openmodel_dis_nor_hot_pre.png"),
                                 picture("btn_closemodel_dis_nor_hot_pre.png"));
    connect(fold, &QAbstractButton::clicked, m_files, [this](bool checked) { m_files->setHidden(checked); });
    ZUILIB::setButtonImageFile(remove, picture("btn_jinzhichabo_dis_nor_hot_pre.png"));
    connect(remove, &QAbstractButton::clicked, this, [this] {
        if (m_program)
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Program::RemoveProgram(m_program.data())));
    });
    ZUILIB::setButtonImageFile(stop, picture("btn_stop_dis_nor_hot_pre.png"));
    connect(stop, &QAbstractButton::clicked, this, [this] {
        if (m_program)
            ZUserCallerImpl::instance()->stopProgram(m_program->guid());
    });
    ZUILIB::setCheckedImageFiles(m_playPause, picture("btn_bofang_dis_nor_hot_pre.png"),
                                 picture("btn_jiemuzanting_dis_nor_hot_pre.png"));
    m_playPause->setChecked(program && program->getCoreState() == 9);
    connect(m_playPause, &QAbstractButton::clicked, this, [this](bool checked) {
        if (m_program)
            ZCMD::executeCommand(
                ZCMD::ZCommandPtr(new CmdImpl::Program::PlayPause(m_program->guid(), checked, 0)));
    });
}

void ZWrapProgramWidget::insertFileWidget(int index, QWidget *widget)
{
    const int count = m_fileLayout->count();
    m_fileLayout->insertWidget(index < 0 || index > count ? count : index, widget);
}

void ZWrapProgramWidget::removeFileWidget(QWidget *widget)
{
    m_fileLayout->removeWidget(widget);
}

int ZWrapProgramWidget::fileWidgetCount() const
{
    return m_fileLayout->count();
}

QWidget *ZWrapProgramWidget::fileWidgetAt(int index) const
{
    QLayoutItem *item = m_fileLayout->itemAt(index);
    return item ? item->widget() : nullptr;
}
