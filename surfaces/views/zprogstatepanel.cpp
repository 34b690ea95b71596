#include "surfaces/views/zprogstatepanel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/core/zutility.h"

namespace zprogstatepanel {
const char *const EyeOpen = ":/timeline/Resources/timeline/btn_kejian_dis_nor_hot_pre.png";
const char *const EyeClosed = ":/timeline/Resources/timeline/btn_nokejian_dis_nor_hot_pre.png";

bool alive(ZProgramItem *program)
{
    return program && ZSafeObjectRegistry::instance()->isAlive(program);
}
} // namespace zprogstatepanel

ZProgStatePanel::ZProgStatePanel(ZProgramItem *program, QWidget *popup)
    : QWidget(popup), m_program(program), m_popup(popup)
{
    using namespace zprogstatepanel;
    setObjectName(QStringLiteral("ZProgStatePanel"));
    setWindowTitle(QStringLiteral("ZProgStatePanel"));
    resize(366, 25);
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto *layout = new QHBoxLayout(frame);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);

    m_btnCurProg = new QPushButton(frame);
    m_btnCurProg->setObjectName(QStringLiteral("btnCurProg"));
    m_btnCurProg->setCheckable(true);
    m_btnCurProg->setFixedSize(18, 18);
    m_btnCurProg->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The tick shows while the button is not checked: checked means "not the current program"
    m_btnCurProg->setStyleSheet(
        QStringLiteral("QPushButton:checked{border-image: url(:/menu/Resources/menu/icon_null.png);}"
                       "QPushButton:!checked{border-image: url(:/menu/Resources/menu/icon_gouxuan.png);}"));
    layout->addWidget(m_btnCurProg);
    m_btnVisible = new ZUILIB::ZToolButton(frame);
    m_btnVisible->setObjectName(QStringLiteral("btnVisible"));
    m_btnVisible->setFixedSize(18, 18);
    ZUILIB::setCheckedImageFiles(m_btnVisible, QLatin1String(EyeOpen), QLatin1String(EyeClosed));
    m_btnVisible->setCheckable(true);
    layout->addWidget(m_btnVisible);
    m_progName = new QPushButton(tr("节目名称"), frame);
    m_progName->setObjectName(QStringLiteral("progName"));
    m_progName->setFixedWidth(320);
    m_progName->setStyleSheet(QStringLiteral("QPushButton{text-align : left;}"));
    layout->addWidget(m_progName);

    if (alive(m_program)) {
        m_progName->setText(truncateTextBytes(m_program->getName(), NameBytes));
        m_btnVisible->setChecked(!m_program->isVisible());
        ZStageItem *stage = ZStageManager::instance()->currentStage();
        m_btnCurProg->setChecked(!stage || stage->mainProgram() != m_program.data());
    }
    connect(m_btnCurProg, &QPushButton::clicked, this, [this] { makeCurrent(); });
    connect(m_progName, &QPushButton::clicked, this, [this] { makeCurrent(); });
    connect(m_btnVisible, &QAbstractButton::clicked, this, [this](bool checked) { eyeClicked(checked); });
}

void ZProgStatePanel::makeCurrent()
{
    if (zprogstatepanel::alive(m_program))
        ZProgramManager::instance()->setCurrentProgram(m_program);
    // The choice is made: the popup closes either way
    emit btnCurProgClicked();
}

void ZProgStatePanel::eyeClicked(bool checked)
{
    // The list button may have hidden the popup when it took the focus
    if (m_popup)
        m_popup->show();
    if (!zprogstatepanel::alive(m_program))
        return;
    if (m_btnCurProg->isChecked()) {
        m_program->setProgramVisible(!checked);
        return;
    }
    // The current program cannot be hidden from this list
    const bool blocked = m_btnVisible->blockSignals(true);
    m_btnVisible->setChecked(!checked);
    m_btnVisible->blockSignals(blocked);
}
