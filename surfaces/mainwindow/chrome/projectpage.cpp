#include "surfaces/mainwindow/chrome/projectpage.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "surfaces/views/ztemplateitemwidget.h"
#include "model/project/document/ztemplatemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/core/zlogmsgmanage.h"
#include "actions/user/zusercallerimpl.h"

namespace projectpage {
constexpr int kCardWidth = 220;

const char kButtonStyle[] =
    "QPushButton{font-family:\"MicrosoftYaHei\";font-size:14px;background:transparent;color:#ffffff;"
    "border-radius:15px;border:2px solid #abafb2;}"
    "QPushButton:hover,QPushButton:pressed{color:#333333;background:#ffffff;border:none;}"
    "QPushButton:disabled{background:transparent;color:#666666;}";
const char kHeadingStyle[] = "font-family:\"MicrosoftYaHei\";font-size:14px;color:#ffffff;";

QFrame *header(QWidget *parent, const char *name, QLabel **label, const char *labelName, const QString &text,
               QPushButton **button, const char *buttonName, const QString &buttonText)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setMinimumHeight(50);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    *label = new QLabel(text, frame);
    (*label)->setObjectName(QString::fromLatin1(labelName));
    (*label)->setStyleSheet(QString::fromLatin1(kHeadingStyle));
    row->addWidget(*label);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    *button = new QPushButton(buttonText, frame);
    (*button)->setObjectName(QString::fromLatin1(buttonName));
    (*button)->setFixedSize(96, 30);
    (*button)->setStyleSheet(QString::fromLatin1(kButtonStyle));
    row->addWidget(*button);
    row->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    return frame;
}

QScrollArea *scrollArea(QWidget *parent, const char *name)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(QString::fromLatin1(name));
    area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setObjectName(QString::fromLatin1(name) + QStringLiteral("Contents"));
    content->setStyleSheet(QStringLiteral("background:transparent;"));
    area->setWidget(content);
    return area;
}

QLabel *noProjectText(QWidget *parent, const char *name, const QString &text, int pixels, const char *colour,
                      Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    label->setFont(font);
    // In the sheet, not only the font: the application's sheet would size and fill the label
    label->setStyleSheet(QStringLiteral("color:%1; font-size:%2px; background:transparent;").arg(QLatin1String(colour)).arg(pixels));
    label->setAlignment(alignment);
    return label;
}

template <class W>
void clearGrid(QGridLayout *grid, const QList<W *> &items)
{
    for (W *item : items) {
        // A card may be the sender of the request that rebuilds the row
        grid->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
}
} // namespace projectpage

ProjectPage::ProjectPage(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    buildForm();
    connect(m_ui->btnOpen, &QPushButton::clicked, this,
            [] { ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+O")); });
    connect(m_ui->btnStudy, &QPushButton::clicked, this,
            [] { ZShortCutManager::instance()->activate(QStringLiteral("Alt+B")); });
    connect(ZTemplateManager::instance(), &ZTemplateManager::deleteTemplateSignal, this, &ProjectPage::refreshTemplates,
            Qt::QueuedConnection);
    connect(ZProjectRecorder::instance(), &ZProjectRecorder::ProjectRecorderChanged, this,
            &ProjectPage::refreshRecentProjects);
}

ProjectPage::~ProjectPage()
{
    delete m_ui;
}

void ProjectPage::buildForm()
{
    Ui &ui = *m_ui;
    setObjectName(QStringLiteral("ProjectPage"));
    resize(1234, 742);
    setStyleSheet(QStringLiteral("QWidget#ProjectPage{background:transparent; border:0px solid #FFFFFF;}"));
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    ui.frame_2 = new QFrame(this);
    ui.frame_2->setObjectName(QStringLiteral("frame_2"));
    ui.frame_2->setStyleSheet(QStringLiteral("QFrame#frame_2{background:#1d1d1d;}"));
    pageLayout->addWidget(ui.frame_2);
    auto *outer = new QGridLayout(ui.frame_2);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    outer->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    outer->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    outer->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    outer->addLayout(column, 1, 1);

    ui.frame = projectpage::header(ui.frame_2, "frame", &ui.label, "label", tr("新建工程"), &ui.btnStudy, "btnStudy",
                                   tr("学习"));
    column->addWidget(ui.frame);

    ui.scrollArea_template = projectpage::scrollArea(ui.frame_2, "scrollArea_template");
    ui.scrollArea_template->setMinimumSize(1190, 168);
    ui.scrollArea_template->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *templateRow = new QHBoxLayout(ui.scrollArea_template->widget());
    templateRow->setSpacing(16);
    templateRow->setContentsMargins(0, 0, 0, 0);
    ui.gridLayout_4 = new QGridLayout;
    ui.gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    ui.gridLayout_4->setSpacing(16);
    templateRow->addLayout(ui.gridLayout_4);
    templateRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(ui.scrollArea_template);

    ui.line = new QFrame(ui.frame_2);
    ui.line->setObjectName(QStringLiteral("line"));
    ui.line->setMinimumHeight(1);
    ui.line->setFrameShape(QFrame::HLine);
    ui.line->setStyleSheet(QStringLiteral("border:1px solid #8f9294;"));
    column->addWidget(ui.line);
    column->addItem(new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Fixed));

    ui.frame_3 = projectpage::header(ui.frame_2, "frame_3", &ui.label_3, "label_3", tr("最近工程"), &ui.btnOpen,
                                     "btnOpen", tr("打开工程"));
    column->addWidget(ui.frame_3);

    ui.stackedWidget = new QStackedWidget(ui.frame_2);
    ui.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    ui.stackedWidget->setMaximumHeight(380);
    ui.stackedWidget->setStyleSheet(QStringLiteral("QStackedWidget#stackedWidget{background:transparent;}"));
    ui.page_project = new QWidget;
    ui.page_project->setObjectName(QStringLiteral("page_project"));
    auto *projectLayout = new QVBoxLayout(ui.page_project);
    projectLayout->setContentsMargins(0, 0, 0, 0);
    ui.scrollArea_projectitem = projectpage::scrollArea(ui.page_project, "scrollArea_projectitem");
    ui.scrollArea_projectitem->setMinimumWidth(1190);
    ui.scrollArea_projectitem->setMaximumHeight(380);
    // One row of cards always shows
    ui.scrollArea_projectitem->setMinimumHeight(200);
    auto *recentGrid = new QGridLayout(ui.scrollArea_projectitem->widget());
    recentGrid->setContentsMargins(0, 0, 0, 0);
    ui.gridLayout_3 = new QGridLayout;
    ui.gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    ui.gridLayout_3->setSpacing(16);
    recentGrid->addLayout(ui.gridLayout_3, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    recentGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    recentGrid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    projectLayout->addWidget(ui.scrollArea_projectitem);
    ui.stackedWidget->addWidget(ui.page_project);

    ui.page_noproject = new QWidget;
    ui.page_noproject->setObjectName(QStringLiteral("page_noproject"));
    auto *emptyLayout = new QVBoxLayout(ui.page_noproject);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    auto *frame4 = new QFrame(ui.page_noproject);
    frame4->setObjectName(QStringLiteral("frame_4"));
    frame4->setStyleSheet(QStringLiteral("QFrame#frame_4{background:#2c2c2c;border-radius:4px;}"));
    auto *emptyRow = new QHBoxLayout(frame4);
    emptyRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.label_icon = new QLabel(frame4);
    ui.label_icon->setObjectName(QStringLiteral("label_icon"));
    ui.label_icon->setFixedSize(218, 132);
    ui.label_icon->setPixmap(QPixmap(QStringLiteral(":/project/Resources/project/icon_nothing.png")));
    emptyRow->addWidget(ui.label_icon);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(30, 0, 0, 0);
    texts->setSpacing(20);
    ui.label_2 = projectpage::noProjectText(frame4, "label_2", tr("暂无工程!"), 28, "#abafb2", Qt::AlignLeft | Qt::AlignBottom);
    ui.label_4 = projectpage::noProjectText(frame4, "label_4", tr("请点击工程模板新建工程"), 20, "#bbbbbb",
                                            Qt::AlignLeft | Qt::AlignTop);
    texts->addWidget(ui.label_2);
    texts->addWidget(ui.label_4);
    emptyRow->addLayout(texts);
    emptyRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    emptyLayout->addWidget(frame4);
    ui.stackedWidget->addWidget(ui.page_noproject);
    ui.stackedWidget->setCurrentWidget(ui.page_project);
    column->addWidget(ui.stackedWidget);
}

int ProjectPage::columnCount(const QScrollArea *area, const QGridLayout *grid)
{
    const QMargins margins = grid->contentsMargins();
    const int columns = (area->width() - margins.left() - margins.right()) / (grid->spacing() + projectpage::kCardWidth);
    return qMax(1, columns);
}

void ProjectPage::refreshTemplates()
{
    Ui &ui = *m_ui;
    projectpage::clearGrid(ui.gridLayout_4, m_templateItems.values());
    m_templateItems.clear();
    QList<st_TemplateInfoStru> records = ZTemplateManager::instance()->templates();
    std::stable_sort(records.begin(), records.end(),
                     [](const st_TemplateInfoStru &a, const st_TemplateInfoStru &b) { return a.time > b.time; });
    const int columns = columnCount(ui.scrollArea_template, ui.gridLayout_4);
    for (int i = 0; i < records.size(); ++i) {
        auto *item = new ZTemplateItemWidget;
        item->setTemplate(records.at(i).name);
        item->setFixedSize(220, 168);
        item->setTemplate(records.at(i).name);
        ui.gridLayout_4->addWidget(item, i / columns, i % columns);
        m_templateItems.insert(records.at(i).name, item);
    }
}

void ProjectPage::refreshRecentProjects()
{
    Ui &ui = *m_ui;
    projectpage::clearGrid(ui.gridLayout_3, m_recentItems);
    m_recentItems.clear();
    QVector<ProjectRecord> records;
    ZProjectRecorder::instance()->projects(records);
    if (records.isEmpty()) {
        ui.stackedWidget->setCurrentWidget(ui.page_noproject);
        return;
    }
    ui.stackedWidget->setCurrentWidget(ui.page_project);
    const int columns = columnCount(ui.scrollArea_projectitem, ui.gridLayout_3);
    for (int i = 0; i < records.size(); ++i) {
        auto *item = new ZFileThumbItemWidget(records.at(i), i, ui.scrollArea_projectitem);
        item->setFixedSize(220, 180);
        connect(item, &ZFileThumbItemWidget::openProject, this, &ProjectPage::onLoadProject);
        connect(item, &ZFileThumbItemWidget::deleteWidget, this, &ProjectPage::onDeleteProject);
        ui.gridLayout_3->addWidget(item, i / columns, i % columns);
        m_recentItems.append(item);
    }
}

void ProjectPage::onLoadProject(const ProjectRecord &record)
{
    ZProjectManager::instance()->openProject(record.path);
}

void ProjectPage::onDeleteProject(int index, bool deleteFiles)
{
    ZProjectRecorder *recorder = ZProjectRecorder::instance();
    if (deleteFiles && recorder->isOpenProject(index)) {
        // The open project keeps its files: its entry alone goes
        QVector<st_RecentProjectStru> records;
        recorder->projects(records);
        ZLogMsgManage::instance()->warning(2, ZProjectRecorder::openProjectKeptText() + QLatin1Char(' ')
                                                  + records.at(index).path);
        ZTipDlg::information(this, tr("删除工程"), ZProjectRecorder::openProjectKeptText());
        ZUserCallerImpl::instance()->removeRecentProject(index, false);
        return;
    }
    if (deleteFiles
        && ZTipDlg::question(this, tr("删除工程"), tr("此操作会删除本地工程文件，是否确定删除?"),
                             ZTipDlg::StandardButtons(ZTipDlg::Yes | ZTipDlg::No), ZTipDlg::NoButton)
               != ZTipDlg::Yes)
        return;
    ZUserCallerImpl::instance()->removeRecentProject(index, deleteFiles);
}
