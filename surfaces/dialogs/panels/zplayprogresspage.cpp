#include "surfaces/dialogs/panels/zplayprogresspage.h"

#include <QButtonGroup>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QVBoxLayout>
#include <tuple>

#include <algorithm>
#include <limits>

#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/core/zfileinimanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "surfaces/dialogs/panels/zplayprogressitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"
#include "surfaces/dialogs/panels/zwrapprogramwidget.h"

using ZUILIB::ZToolButton;

namespace {
QString progressPicture(const char *name)
{
    return QStringLiteral(":/settingPanel/Resources/settingPanel/") + QLatin1String(name);
}

template <class T>
bool alive(T *object)
{
    return object && ZSafeObjectRegistry::instance()->isAlive(object);
}

// The GUID at the start of the first "zmedia" format of the drag; false without one.
bool draggedGuid(const QMimeData *data, QString *guid)
{
    for (const QString &format : data->formats()) {
        if (!format.contains(QLatin1String("zmedia")))
            continue;
        QByteArray bytes = data->data(format);
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        stream >> *guid;
        return true;
    }
    return false;
}
} // namespace

ZPlayProgressPage::ZPlayProgressPage(QWidget *parent) : QWidget(parent)
{
    buildForm();
    setAcceptDrops(true);
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : {ZMsg::ProgramOpened, ZMsg::ProgramClosed, ZMsg::FileListChanged, ZMsg::FileDeleted,
                   ZMsg::ProjectClosed, ZMsg::FileIndexChanged, ZMsg::LockChanged, ZMsg::EditFileSelected,
                   ZMsg::PlayFileSelected})
        engine->subscribe(this, id);
    m_timerModeGroup = new QButtonGroup(this);
    for (int i = 0; i < m_timingButtons.size(); ++i)
        m_timerModeGroup->addButton(m_timingButtons.at(i), i);
    m_timerModeGroup->setExclusive(true);
    const int mode = ZConfiger::instance()->getConfigValue<int>(QStringLiteral("ProgressCountModel"));
    m_timingButtons.at(mode >= 0 && mode <= 2 ? mode : 0)->setChecked(true);
    connect(m_timerModeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &ZPlayProgressPage::onTimerModeBtnClicked);
    const auto fold = [this](bool output, bool hidden) {
        for (const Section &section : qAsConst(m_sections)) {
            if (section.output == output && alive(section.program) && !section.program->isZeta())
                section.frame->setHidden(hidden);
        }
    };
    connect(m_rtFold, &QAbstractButton::toggled, this, [fold](bool checked) { fold(true, checked); });
    connect(m_editFold, &QAbstractButton::toggled, this, [fold](bool checked) { fold(false, checked); });
    updateLabels();
}

ZPlayProgressPage::~ZPlayProgressPage()
{
    ZMsgEngine::instance()->removeReceiver(this);
    removeAllSections();
}

void ZPlayProgressPage::showOpenPrograms()
{
    ZProgramManager *programs = ZProgramManager::instance();
    for (ZProgramItem *program : programs->realStagePrograms() + programs->preeditStagePrograms()) {
        if (!alive(program) || m_sections.contains(program))
            continue;
        addSection(program);
        if (!m_sections.contains(program))
            continue;
        for (ZProgramFileItemBase *file : program->getAllFiles(-1))
            addRow(file);
    }
}

void ZPlayProgressPage::buildForm()
{
    setObjectName(QStringLiteral("ZPlayProgressPage"));
    resize(338, 371);
    setStyleSheet(QStringLiteral(
        "QWidget#ZPlayProgressPage{background-color:#0B0B0B;}\n\nQScrollArea#scrollArea_2\n{\n\tborder: 0px;\n}\n"
        "QWidget#scrollAreaWidgetContents_playProgress \n{ \n\tbackground:transparent;\n}\n\n"
        "ZImageCheckBox#pushButton_proEditMode, #pushButton_rtMode\n{\n\tbackground:transparent;\n}\n\n"
        "QLabel#label_proEditMode, #label_rtMode\n{\n\tcolor:#EEEEEE;\n}\n"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(2);
    column->setContentsMargins(0, 2, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea_2"));
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents_playProgress"));
    contents->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents_playProgress{background:#0b0b0b;}"));
    auto *inner = new QVBoxLayout(contents);
    inner->setObjectName(QStringLiteral("verticalLayout_3"));
    inner->setSpacing(2);
    inner->setContentsMargins(0, 0, 0, 0);
    // One group: header, empty text, the frames' layout
    const auto group = [&](const char *frameName, const char *left, const char *label, const char *right,
                           const char *button, const QString &title, const char *comment, const QString &empty,
                           const char *layoutName, ZToolButton **foldButton, QLabel **commentLabel) {
        auto *header = new QFrame(contents);
        header->setObjectName(QLatin1String(frameName));
        header->setFixedHeight(36);
        auto *row = new QHBoxLayout(header);
        row->setSpacing(6);
        row->setContentsMargins(row->contentsMargins().left(), 0, row->contentsMargins().right(), 0);
        row->addStretch();
        for (const char *point : {left, label, right}) {
            auto *text = new QLabel(header);
            text->setObjectName(QLatin1String(point));
            if (point == label) {
                text->setText(title);
                QFont font = text->font();
                font.setPointSize(14);
                text->setFont(font);
                text->setAlignment(Qt::AlignCenter);
            } else {
                text->setFixedSize(5, 8);
                text->setStyleSheet(QStringLiteral("margin-top:3px;"));
                text->setPixmap(QPixmap(progressPicture("icon_dian.png")));
            }
            row->addWidget(text);
        }
        row->addStretch();
        *foldButton = new ZToolButton(header);
        (*foldButton)->setObjectName(QLatin1String(button));
        (*foldButton)->setFixedSize(18, 18);
        (*foldButton)->setStyleSheet(QStringLiteral("background:transparent;"));
        ZUILIB::setCheckedImageFiles(*foldButton, progressPicture("btn_closemodel_dis_nor_hot_pre.png"),
                                     progressPicture("btn_openmodel_dis_nor_hot_pre.png"));
        row->addWidget(*foldButton);
        inner->addWidget(header);
        *commentLabel = new QLabel(empty, contents);
        (*commentLabel)->setObjectName(QLatin1String(comment));
        (*commentLabel)->setMinimumHeight(64);
        QFont font = (*commentLabel)->font();
        font.setPointSize(18);
        (*commentLabel)->setFont(font);
        (*commentLabel)->setAlignment(Qt::AlignCenter);
        (*commentLabel)->setStyleSheet(QStringLiteral("background-color: #1D1D1D;"));
        inner->addWidget(*commentLabel);
        auto *frames = new QVBoxLayout;
        frames->setObjectName(QLatin1String(layoutName));
        frames->setSpacing(1);
        frames->setContentsMargins(0, 0, 0, 0);
        inner->addLayout(frames);
        return frames;
    };
    m_rtLayout = group("frame_rtMode", "label_rtModeLeftPoint", "label_rtMode", "label_rtModeRightPoint",
                       "pushButton_rtMode", tr("输  出"), "label_rtModeComment", tr("实时模式暂无节目文件"),
                       "verticalLayout_playProgress", &m_rtFold, &m_rtComment);
    inner->addSpacerItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_editLayout = group("frame_proEditMode", "label_proEditLeftPoint", "label_proEditMode",
                         "label_proEditRightPoint", "pushButton_proEditMode", tr("预  编"),
                         "label_proEditModeComment", tr("预编辑模式暂无节目文件"), "verticalLayout_proEditMode",
                         &m_editFold, &m_editComment);
    inner->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scroll->setWidget(contents);
    column->addWidget(scroll);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("frame_timerView"));
    bar->setFixedHeight(28);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    barRow->setSpacing(12);
    barRow->setContentsMargins(4, 0, 0, 0);
    m_seekAll = new ZToolButton(bar);
    m_seekAll->setObjectName(QStringLiteral("checkBox_seekAll"));
    m_seekAll->setText(tr("集体Seek"));
    ZUILIB::setIndicatorImages(m_seekAll, ZUILIB::sharedImage(progressPicture("btn_notcheck_dis_nor_hot_pre.png")),
                               ZUILIB::sharedImage(progressPicture("btn_check_dis_nor_hot_pre.png")));
    // The per-user language as a number: 1 (English) needs the wider box
    if (ZFileIniManager::getValue(QLatin1String(ZUserKey::Language), 0).toInt() == 1)
        m_seekAll->setMinimumWidth(150);
    barRow->addWidget(m_seekAll);
    barRow->addStretch();
    struct Timing
    {
        const char *name;
        QString tip;
        const char *unchecked;
        const char *checked;
    };
    const Timing timings[] = {
        {"btn_All", tr("双计时"), "btn_alltime_dis_nor_hot_press.png", "btn_alltimesel_dis_nor_hot_press.png"},
        {"btn_Positive", tr("正计时"), "btn_zhengjishi_dis_nor_hot_press.png",
         "btn_selzhengjishi_dis_nor_hot_press.png"},
        {"btn_Countdown", tr("倒计时"), "btn_daojishi_dis_nor_hot_pre.png", "btn_seldaojishi_dis_nor_hot_pre.png"},
    };
    for (const Timing &timing : timings) {
        auto *button = new ZToolButton(bar);
        button->setObjectName(QLatin1String(timing.name));
        button->setFixedSize(24, 24);
        button->setToolTip(timing.tip);
        ZUILIB::setCheckedImageFiles(button, progressPicture(timing.unchecked), progressPicture(timing.checked));
        barRow->addWidget(button);
        m_timingButtons.append(button);
    }
    barRow->addStretch();
    column->addWidget(bar);
}

ZPlayProgressItem *ZPlayProgressPage::rowOf(ZProgramFileItemBase *file) const
{
    for (const Section &section : m_sections) {
        for (ZPlayProgressItem *row : section.rows) {
            if (row->file() == file)
                return row;
        }
    }
    return nullptr;
}

void ZPlayProgressPage::updateLabels()
{
    int output = 0;
    int preedit = 0;
    for (const Section &section : qAsConst(m_sections))
        (section.output ? output : preedit) += section.rows.size();
    m_rtComment->setHidden(output > 0);
    m_editComment->setHidden(preedit > 0);
}

void ZPlayProgressPage::addSection(ZProgramItem *program)
{
    if (!program || program->isZeta())
        return;
    if (!m_sections.contains(program)) {
        Section section;
        section.program = program;
        section.output = program->isOutput();
        if (!section.output && !program->isPreedit()) {
            updateLabels();
            return;
        }
        section.frame = new ZWrapProgramWidget(program);
        (section.output ? m_rtLayout : m_editLayout)->addWidget(section.frame);
        m_sections.insert(program, section);
    }
    updateLabels();
}

void ZPlayProgressPage::removeSection(ZProgramItem *program)
{
    auto found = m_sections.find(program);
    if (found == m_sections.end())
        return;
    Section section = found.value();
    m_sections.erase(found);
    (section.output ? m_rtLayout : m_editLayout)->removeWidget(section.frame);
    for (ZPlayProgressItem *row : qAsConst(section.rows)) {
        section.frame->removeFileWidget(row);
        delete row;
    }
    delete section.frame;
    updateLabels();
}

void ZPlayProgressPage::removeAllSections()
{
    const QList<ZProgramItem *> programs = m_sections.keys();
    for (ZProgramItem *program : programs)
        removeSection(program);
}

void ZPlayProgressPage::addRow(ZProgramFileItemBase *file)
{
    if (!alive(file))
        return;
    ZProgramItem *program = file->program();
    if (!program || program->isZeta() || !m_sections.contains(program))
        return;
    Section &section = m_sections[program];
    auto *row = new ZPlayProgressItem(file);
    connect(row, &ZPlayProgressItem::willDeletedSignal, this, &ZPlayProgressPage::onWillDeletedProgressItem);
    connect(row, &ZPlayProgressItem::seekedSignal, this, &ZPlayProgressPage::onOneItemSeeked);
    section.rows.append(row);
    layRowsInProgramOrder(section);
    markSelection(file);
    row->onPlayStateChanged(file->playState());
    updateLabels();
}

void ZPlayProgressPage::removeRow(ZProgramFileItemBase *file)
{
    if (!alive(file) || !file->program())
        return;
    auto found = m_sections.find(file->program());
    if (found == m_sections.end())
        return;
    Section &section = found.value();
    for (int i = 0; i < section.rows.size(); ++i) {
        ZPlayProgressItem *row = section.rows.at(i);
        if (row->file() != file)
            continue;
        section.rows.removeAt(i);
        section.frame->removeFileWidget(row);
        delete row;
        break;
    }
    updateLabels();
}

void ZPlayProgressPage::moveRow(ZProgramFileItemBase *file, int from, int to)
{
    if (from == to || !alive(file) || !file->program())
        return;
    auto found = m_sections.find(file->program());
    if (found == m_sections.end())
        return;
    // The program has its new order already: the rows take it, whichever layers they are on
    layRowsInProgramOrder(found.value());
}

void ZPlayProgressPage::layRowsInProgramOrder(Section &section)
{
    QList<QPair<int, ZPlayProgressItem *>> ordered;
    for (ZPlayProgressItem *row : qAsConst(section.rows)) {
        ZProgramFileItemBase *file = row->file();
        ordered.append({alive(file) ? file->indexInProgram() : std::numeric_limits<int>::max(), row});
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const QPair<int, ZPlayProgressItem *> &a, const QPair<int, ZPlayProgressItem *> &b) {
                         return a.first < b.first;
                     });
    section.rows.clear();
    for (const auto &entry : qAsConst(ordered))
        section.rows.append(entry.second);
    for (ZPlayProgressItem *row : qAsConst(section.rows))
        section.frame->removeFileWidget(row);
    for (int i = 0; i < section.rows.size(); ++i)
        section.frame->insertFileWidget(i, section.rows.at(i));
}

void ZPlayProgressPage::markSelection(ZProgramFileItemBase *file)
{
    if (!alive(file))
        return;
    for (const Section &section : qAsConst(m_sections)) {
        for (ZPlayProgressItem *row : section.rows)
            row->setSelected(row->file() == file);
    }
}

void ZPlayProgressPage::onWillDeletedProgressItem()
{
    auto *row = qobject_cast<ZPlayProgressItem *>(sender());
    if (!row)
        return;
    for (Section &section : m_sections) {
        if (section.rows.removeAll(row) > 0)
            section.frame->removeFileWidget(row);
    }
    updateLabels();
}

void ZPlayProgressPage::onTimerModeBtnClicked(QAbstractButton *button)
{
    const int mode = button == m_timingButtons.at(0) ? 0 : button == m_timingButtons.at(2) ? 2 : 1;
    for (const Section &section : qAsConst(m_sections)) {
        for (ZPlayProgressItem *row : section.rows) {
            if (row->wholeListWidget())
                row->wholeListWidget()->setCountMode(mode);
            for (ZUILIB::ZProgressWidget *widget : row->progressWidgets())
                widget->setCountMode(mode);
        }
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("ProgressCountModel"), mode);
}

void ZPlayProgressPage::onOneItemSeeked(qint64 position)
{
    auto *row = qobject_cast<ZPlayProgressItem *>(sender());
    ZProgramFileItemBase *file = row ? row->file() : nullptr;
    if (!file)
        return;
    if (m_seekAll->isChecked()) {
        if (ZProgramItem *program = file->program())
            ZUserCallerImpl::instance()->groupSeek(program->guid(), position);
    } else {
        ZUserCallerImpl::instance()->seekProgramFile(file->guid(), position);
    }
}

void ZPlayProgressPage::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ProgramOpened:
        if (ZProgramItem *program = zmsg::read<ZMsg::ProgramOpened>(event); alive(program))
            addSection(program);
        return;
    case ZMsg::ProgramClosed:
        if (ZProgramItem *program = zmsg::read<ZMsg::ProgramClosed>(event); alive(program) && !program->isZeta())
            removeSection(program);
        return;
    case ZMsg::FileListChanged:
        addRow(zmsg::read<ZMsg::FileListChanged>(event));
        return;
    case ZMsg::FileDeleted:
        removeRow(zmsg::read<ZMsg::FileDeleted>(event));
        return;
    case ZMsg::FileIndexChanged:
        if (const auto move = zmsg::read<ZMsg::FileIndexChanged>(event))
            moveRow(std::get<0>(*move), std::get<1>(*move), std::get<2>(*move));
        return;
    case ZMsg::EditFileSelected:
        markSelection(zmsg::read<ZMsg::EditFileSelected>(event));
        return;
    case ZMsg::PlayFileSelected:
        markSelection(zmsg::read<ZMsg::PlayFileSelected>(event));
        return;
    case ZMsg::LockChanged: {
        const bool locked = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_Locked"));
        for (const Section &section : qAsConst(m_sections)) {
            for (ZPlayProgressItem *row : section.rows)
                row->setLocked(locked);
        }
        return;
    }
    case ZMsg::ProjectClosed:
        removeAllSections();
        m_timingButtons.at(1)->setChecked(true);
        return;
    default:
        return;
    }
}

ZPlayProgressItem *ZPlayProgressPage::rowAt(const QPoint &globalPos) const
{
    for (const Section &section : m_sections) {
        for (ZPlayProgressItem *row : section.rows) {
            const QRect area(row->mapToGlobal(QPoint(0, 0)), row->size());
            if (row->isVisible() && area.contains(globalPos))
                return row;
        }
    }
    return nullptr;
}

void ZPlayProgressPage::dragEnterEvent(QDragEnterEvent *event)
{
    QString guid;
    const bool found = draggedGuid(event->mimeData(), &guid);
    if (ZMediaItemBase *media = found ? ZMediaManager::instance()->findItem(guid) : nullptr) {
        if (ZMediaManager::typeFlag0(media->mediaType()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    QWidget::dragEnterEvent(event);
}

void ZPlayProgressPage::dragMoveEvent(QDragMoveEvent *event)
{
    ZPlayProgressItem *row = rowAt(mapToGlobal(event->pos()));
    ZProgramFileItemBase *file = row ? row->file() : nullptr;
    if (!file)
        return;
    if (ZMediaManager::typeFlag1(file->mediaType()))
        event->acceptProposedAction();
    else
        event->ignore();
    QWidget::dragMoveEvent(event);
}

void ZPlayProgressPage::dropEvent(QDropEvent *event)
{
    ZPlayProgressItem *row = rowAt(mapToGlobal(event->pos()));
    if (!row)
        return;
    ZProgramFileItemBase *file = row->file();
    if (file && ZMediaManager::typeFlag1(file->mediaType())) {
        ZProgramManager::instance()->setCurSelectFile(file);
        QString guid;
        draggedGuid(event->mimeData(), &guid);
        ZMediaItemBase *media = guid.isEmpty() ? nullptr : ZMediaManager::instance()->findItem(guid);
        zmsg::post<ZMsg::MediaDoubleClicked>(nullptr, media, true);
        event->acceptProposedAction();
        return;
    }
    QWidget::dropEvent(event);
}
