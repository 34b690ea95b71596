// The self-test dialog's form: six collapsible groups of check boxes on the left, the folder,
// interval and run buttons on top of the log on the right.
#include "surfaces/selftest/zautomatictestingform.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/toolkit/uilib/ztoolbutton.h"

namespace selftestform {

const RegistryRow kRegistry[51] = {
    {"checkBoxFolderAdd", "新建文件夹"},
    {"checkBoxFolderDelete", "删除文件夹"},
    {"checkBoxFolderImport", "导入文件夹"},
    {"checkBoxFolderRename", "文件夹重命名"},
    {"checkBoxMediaReplace", "素材替换"},
    {"checkBoxMediaHttpAdd", "添加网站"},
    {"checkBoxMediaHttpDelete", "删除网站"},
    {"checkBoxMediaMove", "素材到文件夹内"},
    {"checkBoxMediaPlaylistAdd", "添加播放列表"},
    {"checkBoxMediaPlaylistDelete", "删除播放列表"},
    {"checkBoxMediaRename", "素材重命名"},
    {"checkBoxMediaExeclReload", "失败ppt重新加载"},
    {"checkBoxMediasAdd", "随机添加素材"},
    {"checkBoxMediasDelete", "随机删除素材"},
    {"checkBoxReplace", "节目文件替换"},
    {"checkBoxDelAdd", "节目文件增删"},
    {"checkBoxSavePreplan", "预案增删"},
    {"checkBoxPrePlan", "预案切换"},
    {"checkBoxSeek", "seek"},
    {"checkBoxEff", "特效增删"},
    {"checkBoxWokMode", "模式切换"},
    {"checkBoxPushOut", "预编到实时"},
    {"checkBoxBlack", "黑屏取消黑屏"},
    {"checkBoxPPTStartPage", "Ppt随机指定页码"},
    {"checkBoxFileEndMode", "节目文件结束模式"},
    {"checkBoxFilePlayMode", "节目文件播放模式"},
    {"checkBoxTimeCut", "时间裁剪"},
    {"checkBoxRenderRect", "文件位置、大小和角度"},
    {"checkBoxFileOpacity", "文件透明度"},
    {"checkBoxVolumeAdjust", "文件音量"},
    {"checkBoxFileClip", "文件裁剪"},
    {"checkBoxUpdate", "主备更新"},
    {"checkBoxMediaPreplansAdd", "批量生成预案"},
    {"checkBoxDeltePreplans", "批量删除预案"},
    {"checkBoxPreplanUpdate", "更新预案"},
    {"checkBoxPreplanSort", "预案随机排序"},
    {"checkBoxPreplanGroupSort", "预案组移动"},
    {"checkBoxPreplanEndmode", "预案结束模式"},
    {"checkBoxPreplanGroupAdd", "添加预案组"},
    {"checkBoxPreplanGroupDel", "删除预案组"},
    {"checkBoxDelMonitor", "删除显示口"},
    {"checkBoxAddMonitor", "添加显示口"},
    {"checkBoxDelScreen", "删除屏幕"},
    {"checkBoxAddScreen", "添加屏幕"},
    {"checkBoxUpdateScreenLayout", "调节屏幕层级"},
    {"checkBoxMonitorModify", "修改屏幕显示口属性"},
    {"checkBoxSaveProject", "保存工程"},
    {"checkBoxCloseProject", "关闭工程"},
    {"checkBoxCreateProject", "新建工程"},
    {"checkBoxOpenProject", "打开工程"},
    {"checkBoxDelProject", "删除工程"},
};

QString labelOf(const QString &box)
{
    if (box == QLatin1String("checkBoxTools"))
        return QStringLiteral("小工具");
    for (const RegistryRow &row : kRegistry) {
        if (box == QLatin1String(row.box))
            return QString::fromUtf8(row.label);
    }
    return QString();
}

namespace {

struct GroupRow
{
    const char *label;
    const char *header;
    const char *collapse;
    const char *all;
    const char *box;
    QStringList checks;
};

QList<GroupRow> groupRows()
{
    return {
        {"媒体库", "frame_meidas", "btn_medias", "btn_mediasAll", "frame_box_medias",
         {"checkBoxMediasAdd", "checkBoxMediasDelete", "checkBoxMediaRename", "checkBoxFolderAdd",
          "checkBoxFolderImport", "checkBoxFolderRename", "checkBoxFolderDelete", "checkBoxMediaMove",
          "checkBoxMediaPlaylistAdd", "checkBoxMediaPlaylistDelete", "checkBoxMediaReplace",
          "checkBoxMediaExeclReload", "checkBoxMediaHttpAdd", "checkBoxMediaHttpDelete"}},
        {"节目文件", "frame_files", "btnfiles", "btnfilesAll", "frame_box_files",
         {"checkBoxReplace", "checkBoxDelAdd", "checkBoxSavePreplan", "checkBoxTools", "checkBoxPrePlan",
          "checkBoxSeek", "checkBoxPPTStartPage"}},
        {"画布", "frame_edit", "btnedit", "btneditAll", "frame_box_edit",
         {"checkBoxUpdate", "checkBoxEff", "checkBoxWokMode", "checkBoxPushOut", "checkBoxBlack",
          "checkBoxFileEndMode", "checkBoxFilePlayMode", "checkBoxTimeCut", "checkBoxRenderRect",
          "checkBoxFileOpacity", "checkBoxVolumeAdjust", "checkBoxFileClip"}},
        {"预案", "frame_preplan", "btnpreplans", "btnpreplansAll", "frame_box_preplans",
         {"checkBoxMediaPreplansAdd", "checkBoxDeltePreplans", "checkBoxPreplanUpdate", "checkBoxPreplanSort",
          "checkBoxPreplanGroupAdd", "checkBoxPreplanGroupDel", "checkBoxPreplanGroupSort",
          "checkBoxPreplanEndmode"}},
        {"屏幕管理", "frame_screens", "btnscreens", "btnscreensAll", "frame_box_screens",
         {"checkBoxAddMonitor", "checkBoxDelMonitor", "checkBoxAddScreen", "checkBoxDelScreen",
          "checkBoxUpdateScreenLayout", "checkBoxMonitorModify"}},
        {"工程", "frame_projects", "btn_projects", "btn_projectsAll", "frame_box_projects",
         {"checkBoxCreateProject", "checkBoxSaveProject", "checkBoxCloseProject", "checkBoxOpenProject",
          "checkBoxDelProject"}},
    };
}

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace
} // namespace selftestform

void ZAutomaticTestingDlg::buildForm()
{
    using namespace selftestform;
    form = new Form;
    setObjectName(QStringLiteral("ZAutomaticTestingDlg"));
    setWindowTitle(QStringLiteral("ZAutomaticTestingDlg"));
    resize(1317, 822);

    // Fixed margins and control sizes: the controls keep their places at any style
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    form->scrollArea = named(new QScrollArea(this), "scrollArea");
    form->scrollArea->setFixedWidth(205);
    form->scrollArea->setWidgetResizable(true);
    form->scrollAreaWidgetContents = named(new QWidget, "scrollAreaWidgetContents");
    auto *groups = new QVBoxLayout(form->scrollAreaWidgetContents);
    groups->setContentsMargins(4, 4, 4, 4);
    groups->setSpacing(2);
    const QList<GroupRow> rows = groupRows();
    for (int g = 0; g < rows.size(); ++g) {
        const GroupRow &group = rows.at(g);
        QFrame *header = named(new QFrame(form->scrollAreaWidgetContents), group.header);
        header->setFixedHeight(32);
        auto *line = new QHBoxLayout(header);
        line->setContentsMargins(0, 0, 0, 0);
        auto *collapse = named(new ZUILIB::ZToolButton(header), group.collapse);
        collapse->setFixedSize(20, 20);
        auto *all = named(new QCheckBox(header), group.all);
        auto *label = new QLabel(QString::fromUtf8(group.label), header);
        label->setObjectName(QStringLiteral("label_%1").arg(7 + g));
        line->addWidget(collapse);
        line->addWidget(all);
        line->addWidget(label, 1);
        QFrame *box = named(new QFrame(form->scrollAreaWidgetContents), group.box);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(29, 0, 0, 0);
        column->setSpacing(2);
        for (const QString &name : group.checks) {
            auto *check = new QCheckBox(labelOf(name), box);
            check->setObjectName(name);
            column->addWidget(check);
            form->checks.insert(name, check);
        }
        groups->addWidget(header);
        groups->addWidget(box);
        form->headers[g] = header;
        form->collapse[g] = collapse;
        form->allBoxes[g] = all;
        form->labels[g] = label;
        form->boxes[g] = box;
    }
    groups->addStretch(1);
    form->checkBoxTools = form->checks.value(QStringLiteral("checkBoxTools"));
    form->scrollArea->setWidget(form->scrollAreaWidgetContents);
    row->addWidget(form->scrollArea);

    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    auto *controls = new QHBoxLayout;
    form->btnSelectAlll = named(new QToolButton(this), "btnSelectAlll");
    form->btnSelectAlll->setText(tr("全选"));
    form->btnAddPath = named(new QPushButton(tr("添加路径"), this), "btnAddPath");
    form->lineMediaPath = named(new QLineEdit(tr("请添加路径"), this), "lineMediaPath");
    form->lineMediaPath->setFixedWidth(500);
    form->timeSet_2 = named(new QLabel(tr("时间(ms)"), this), "timeSet_2");
    form->timeSet = named(new QSpinBox(this), "timeSet");
    form->timeSet->setRange(1, 999999999);
    form->btnStart = named(new QPushButton(tr("开始"), this), "btnStart");
    form->btnStop = named(new QPushButton(tr("停止"), this), "btnStop");
    form->pushButtonClearLog = named(new QPushButton(tr("清除日志"), this), "pushButtonClearLog");
    for (QPushButton *button : {form->btnStart, form->btnStop, form->pushButtonClearLog, form->btnAddPath})
        button->setFixedSize(75, 28);
    form->btnSelectAlll->setFixedSize(60, 28);
    form->lineMediaPath->setFixedHeight(28);
    form->timeSet_2->setFixedSize(60, 28);
    form->timeSet->setFixedSize(100, 28);
    controls->setSpacing(6);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(form->btnSelectAlll);
    controls->addWidget(form->btnAddPath);
    controls->addWidget(form->lineMediaPath);
    controls->addWidget(form->timeSet_2);
    controls->addWidget(form->timeSet);
    controls->addWidget(form->btnStart);
    controls->addWidget(form->btnStop);
    controls->addWidget(form->pushButtonClearLog);
    controls->addStretch(1);
    form->outText = named(new QTextBrowser(this), "outText");
    form->outText->setReadOnly(true);
    form->outText->setMinimumHeight(600);
    right->addLayout(controls);
    right->addWidget(form->outText, 1);
    row->addLayout(right, 1);

    // The dialog's own labels and boxes are white on the dark ground
    const QString buttonStyle = QStringLiteral(
        "QPushButton{background-color:#2A2E3A;color:white;border:1px solid #4A5160;}"
        "QPushButton:hover{background-color:#4A5160;}"
        "QPushButton:disabled{color:#808080;}");
    for (QPushButton *button : {form->btnStart, form->btnStop, form->pushButtonClearLog, form->btnAddPath})
        button->setStyleSheet(buttonStyle);
    form->scrollAreaWidgetContents->setStyleSheet(QStringLiteral("QCheckBox,QLabel{color:white;}"));
    form->timeSet_2->setStyleSheet(QStringLiteral("color:white;"));
    form->outText->setStyleSheet(QStringLiteral("color:white;"));
}
