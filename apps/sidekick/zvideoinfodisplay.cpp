#include "zvideoinfodisplay.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTime>
#include <QVBoxLayout>

#include "sidekicker.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/common/widgets/zmenu.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "ztransdispatch.h"
#include "base/common/zsystemutils.h"
#include "zsidekickthumbnailgetter.h"
#include "zexplorer.h"
#include "zvideoset.h"

namespace {
constexpr int kElideWidth = 290;
const char *const kStateQueuedStyle = "color:#b9c9e9;";
const char *const kStateFailedStyle = "color:#af5083;";
const char *const kMenuStyle =
    "QMenu{background:#080a1e;color:#eeeeee;border:1px solid rgb(62,68,83);}"
    "QMenu::item{background:transparent;padding:4px 30px;margin:0px;}"
    "QMenu::icon{margin-left:14px;}"
    "QMenu::item:selected{background:#514464;}"
    "QMenu::item:disabled{color:grey;background:transparent;}";

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QString &style, int height)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(style);
    label->setFixedHeight(height);
    label->setMaximumWidth(1000);
    return label;
}

QFrame *makeFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}
} // namespace

QString ZVideoInfoDisplay::elideFileText(const QString &text, const QFontMetrics &metrics)
{
    if (metrics.horizontalAdvance(text) <= kElideWidth)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, kElideWidth);
}

QString ZVideoInfoDisplay::sourceLineOf(const VideoInfo &info)
{
    const QString duration = info.duration >= 0 && info.duration < 24LL * 3600 * 1000
        ? QTime(0, 0).addMSecs(int(info.duration)).toString(QStringLiteral("hh:mm:ss"))
        : QString();
    return QStringLiteral("%1,%2,%3hz,%4kbps,%5,%6MB")
        .arg(QStringLiteral("%1*%2").arg(info.width).arg(info.height))
        .arg(info.codec)
        .arg(int(info.frameRate))
        .arg(qint32(info.bitRate / 1000))
        .arg(duration)
        .arg(info.fileSize >> 20);
}

QString ZVideoInfoDisplay::targetLineOf(const TransSingle &task, const VideoInfo &info)
{
    QSize size(info.width, info.height);
    const auto &table = SidekickParams::commonResolutions();
    if (task.sizeIndex == SidekickParams::kCustomSizeIndex)
        size = task.size;
    else if (task.sizeIndex >= 1 && task.sizeIndex <= table.size())
        size = table.at(task.sizeIndex - 1);
    const QSize decision = task.sizeIndex == 0 ? QSize(info.width, info.height) : task.size;
    const QString codec = SidekickParams::codecName(SidekickParams::chooseVideoCodec(task.encode, info.codec, decision));
    QString fps;
    switch (task.fpsIndex) {
    case 0: fps = QString::number(int(info.frameRate)); break;
    case 1: fps = QStringLiteral("24"); break;
    case 2: fps = QStringLiteral("30"); break;
    case 3: fps = QStringLiteral("60"); break;
    default: fps = QString::number(task.fps); break;
    }
    return QStringLiteral("%1*%2,%3,%4hz").arg(size.width()).arg(size.height()).arg(codec).arg(fps);
}

ZVideoInfoDisplay::ZVideoInfoDisplay(QWidget *parent)
    : QWidget(parent)
    , m_task(std::make_shared<TransSingle>())
{
    setObjectName(QStringLiteral("ZVideoInfoDisplay"));
    resize(823, 62);
    setFixedHeight(62);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 9, 0);

    QFrame *left = makeFrame(this, "frame_Left");
    left->setFixedWidth(100);
    auto *leftLayout = new QHBoxLayout(left);
    m_thumbnailWgt = new QWidget(left);
    m_thumbnailWgt->setObjectName(QStringLiteral("thumbnailWgt"));
    m_thumbnailWgt->setFixedSize(84, 50);
    leftLayout->addWidget(m_thumbnailWgt);
    layout->addWidget(left);

    QFrame *src = makeFrame(this, "frame_Src");
    src->setFixedWidth(310);
    auto *srcLayout = new QVBoxLayout(src);
    srcLayout->setSpacing(6);
    m_name = makeLabel(src, "label_name", tr("文件名称"),
                       QStringLiteral("color:#e2e1e4;font-family:\"微软雅黑\";font-size:13px;"), 13);
    m_srcInfo = makeLabel(src, "label_srcInfo", QStringLiteral("1920*1080,h264"),
                          QStringLiteral("color:#7d8ca9;font-family:Arial;font-size:9pt;"), 11);
    srcLayout->addWidget(m_name);
    srcLayout->addWidget(m_srcInfo);
    layout->addWidget(src);

    QFrame *gap = makeFrame(this, "frame");
    gap->setFixedWidth(30);
    layout->addWidget(gap);
    layout->addStretch(1);

    QFrame *obj = makeFrame(this, "frame_Obj");
    obj->setFixedWidth(270);
    auto *objLayout = new QVBoxLayout(obj);
    objLayout->setSpacing(6);
    m_state = makeLabel(obj, "label_state", tr("排队中"),
                        QStringLiteral("color:#c1d1f2;font-family:\"微软雅黑\";font-size:13px;"), 13);
    m_progressFrame = makeFrame(obj, "frame_progress");
    m_progressFrame->setFixedHeight(13);
    auto *progressLayout = new QHBoxLayout(m_progressFrame);
    progressLayout->setSpacing(9);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar(m_progressFrame);
    m_progress->setObjectName(QStringLiteral("progress_tans"));
    m_progress->setFixedSize(156, 12);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setStyleSheet(QStringLiteral(
        "QProgressBar{border:1px solid #32b6c0;border-radius:2px;background:#000000;}"
        "QProgressBar::chunk{background:#32b6c0;width:1px;}"));
    m_percent = makeLabel(m_progressFrame, "label_percent", QStringLiteral("0%"),
                          QStringLiteral("color:#32b6c0;font-family:Arial;font-size:9pt;"), 12);
    m_percent->setFixedSize(27, 12);
    progressLayout->addWidget(m_progress);
    progressLayout->addWidget(m_percent);
    m_progressFrame->hide();
    m_objInfo = makeLabel(obj, "label_objInfo", QStringLiteral("1920*1080,h264"),
                          QStringLiteral("color:#7d8ca9;font-family:Arial;font-size:9pt;"), 11);
    objLayout->addWidget(m_state);
    objLayout->addWidget(m_progressFrame);
    objLayout->addWidget(m_objInfo);
    layout->addWidget(obj);
    layout->addStretch(1);

    QFrame *buttons = makeFrame(this, "frame_btnR");
    buttons->setFixedWidth(100);
    auto makeButton = [buttons](const char *name, int x, const QString &tip) {
        auto *button = new ZUILIB::ZToolButton(buttons);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(x, 21, 20, 20);
        button->setToolTip(tip);
        return button;
    };
    m_transAgain = makeButton("btn_transAgain", 7, tr("重新转码"));
    m_filePosi = makeButton("btn_filePosi", 39, tr("打开目标文件夹"));
    m_set = makeButton("btn_Set", 71, tr("设置"));
    ZUILIB::setButtonImage(m_transAgain, ZUILIB::sharedImage(QStringLiteral(":/Sidekicker/Resources/btn_restart_dis_nor_hot_press.png")));
    ZUILIB::setButtonImage(m_filePosi, ZUILIB::sharedImage(QStringLiteral(":/Sidekicker/Resources/btn_file_dis_nor_hot_press.png")));
    ZUILIB::setButtonImage(m_set, ZUILIB::sharedImage(QStringLiteral(":/Sidekicker/Resources/btn_main_set_dis_nor_hot_press.png")));
    m_transAgain->hide();
    layout->addWidget(buttons);

    m_task->copyParams(*ZTransDispatch::instance()->defaultParam());
    m_task->display = this;
    m_thumbnail.load(QStringLiteral(":/Sidekicker/Resources/img_thumbnail.png"));
    m_thumbnailWgt->installEventFilter(this);

    connect(m_set, &QPushButton::clicked, this, &ZVideoInfoDisplay::openSetting);
    connect(m_transAgain, &QPushButton::clicked, this, &ZVideoInfoDisplay::transAgain);
    connect(m_filePosi, &QPushButton::clicked, this, &ZVideoInfoDisplay::openObjFolder);
    applyBackground();
    updateObjInfo();
}

ZVideoInfoDisplay::~ZVideoInfoDisplay()
{
    if (m_task && m_task->display == this)
        m_task->display = nullptr;
}

void ZVideoInfoDisplay::setFilePath(const QString &path)
{
    m_task->srcPath = path;
    const QString name = QFileInfo(path).fileName();
    m_name->setText(elideFileText(name, m_name->fontMetrics()));
    m_name->setToolTip(name);
}

void ZVideoInfoDisplay::setMediaInfo(const VideoInfo &info)
{
    m_info = info;
    m_sourceLine = sourceLineOf(info);
    m_srcInfo->setText(elideFileText(m_sourceLine, m_srcInfo->fontMetrics()));
    m_srcInfo->setToolTip(m_sourceLine);
    m_task->duration = info.duration;
    updateObjInfo();
}

void ZVideoInfoDisplay::updateObjInfo()
{
    m_objInfo->setText(targetLineOf(*m_task, m_info));
}

QString ZVideoInfoDisplay::targetLine() const { return m_objInfo->text(); }
QString ZVideoInfoDisplay::stateText() const { return m_state->isVisible() || !m_progressFrame->isVisible() ? m_state->text() : QString(); }
QString ZVideoInfoDisplay::nameText() const { return m_name->text(); }
int ZVideoInfoDisplay::percent() const { return m_progress->value(); }

void ZVideoInfoDisplay::applyBackground()
{
    setStyleSheet(QStringLiteral("background-color:%1;").arg(m_selected ? QStringLiteral("#2d2741") : QStringLiteral("#000000")));
    update();
}

void ZVideoInfoDisplay::setSelected(bool selected)
{
    m_selected = selected;
    applyBackground();
}

void ZVideoInfoDisplay::setThumbnail(const QImage &image)
{
    m_thumbnail = image;
    m_thumbnailWgt->update();
}

void ZVideoInfoDisplay::setStateLook(const QString &text, const QString &style)
{
    m_state->setText(text);
    m_state->setStyleSheet(style);
    m_state->show();
    m_progressFrame->hide();
    m_progress->setValue(0);
    m_percent->setText(QStringLiteral("0%"));
}

void ZVideoInfoDisplay::onTransStart()
{
    m_state->hide();
    m_progressFrame->show();
    m_task->isTransing = true;
}

void ZVideoInfoDisplay::setProgress(int percent)
{
    percent = qBound(0, percent, 100);
    m_progress->setValue(percent);
    m_percent->setText(QStringLiteral("%1%").arg(percent));
}

void ZVideoInfoDisplay::onTransFinished(bool success)
{
    m_task->isFinished = true;
    m_task->isTransing = false;
    if (success) {
        m_task->runOutput.clear();
        m_okState = true;
        setStateLook(tr("转换成功"), QLatin1String(kStateQueuedStyle));
        m_transAgain->hide();
    } else {
        m_okState = false;
        setStateLook(tr("转换失败"), QLatin1String(kStateFailedStyle));
        m_transAgain->show();
        ZTransDispatch::instance()->removeFailedOutput(m_task);
    }
}

void ZVideoInfoDisplay::appendLog(const QString &text)
{
    m_logText += text;
}

void ZVideoInfoDisplay::transAgain()
{
    m_task->isFinished = false;
    m_task->isTransing = false;
    m_okState = true;
    setStateLook(tr("排队中"), QLatin1String(kStateQueuedStyle));
    m_transAgain->hide();
}

void ZVideoInfoDisplay::openSetting()
{
    auto *set = new ZVideoSet;
    set->setTransParam(m_task);
    ZFrameDialog dialog(Sidekicker::instance());
    dialog.setWindowTitle(tr("参数设置"));
    dialog.setCentralWidget(set, true);
    dialog.setMargin(20, 18, 20, 11);
    dialog.addButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel);
    if (dialog.exec() != ZFrameDialog::Ok)
        return;
    const TransSinglePtr chosen = set->transParam();
    // A running task with other parameters starts again with them at once, as the batch dialog
    // does: queued first, then the next run is dispatched (this row, when it is the only one)
    bool cancelled = false;
    if (m_task->differs(*chosen)) {
        cancelled = ZTransDispatch::instance()->cancelTask(this);
        transAgain();
    }
    m_task->takeChosenParams(*chosen);
    updateObjInfo();
    if (cancelled)
        ZTransDispatch::instance()->dispatchNext();
}

void ZVideoInfoDisplay::openObjFolder()
{
    // The folder before the run; the output file selected once it has one
    if (QFileInfo(m_task->objPath).isDir())
        Sidekick::showInExplorer(m_task->objPath, false);
    else
        Sidekick::showInExplorer(m_task->objPath, true);
}

QStringList ZVideoInfoDisplay::menuItems() const
{
    QStringList items{tr("设置"), tr("删除任务"), tr("打开源文件夹"), tr("打开目标文件夹"), tr("上移"), tr("下移"), tr("日志")};
    if (!m_okState)
        items.prepend(tr("重新转码"));
    return items;
}

void ZVideoInfoDisplay::showLog()
{
    auto *view = new Sidekick::ZRecordView(m_logText);
    ZFrameDialog dialog(Sidekicker::instance());
    dialog.setWindowTitle(tr("日志面板"));
    dialog.setCentralWidget(view, false);
    dialog.addButtons(ZFrameDialog::Ok);
    dialog.exec();
}

void ZVideoInfoDisplay::onMenuClicked(const QString &text)
{
    if (text == tr("重新转码"))
        transAgain();
    else if (text == tr("设置"))
        openSetting();
    else if (text == tr("删除任务"))
        emit deleteDisplay();
    else if (text == tr("打开源文件夹"))
        Sidekick::showInExplorer(m_task->srcPath, true);
    else if (text == tr("打开目标文件夹"))
        openObjFolder();
    else if (text == tr("上移"))
        emit upDisplay();
    else if (text == tr("下移"))
        emit downDisplay();
    else if (text == tr("日志"))
        showLog();
}

bool ZVideoInfoDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_thumbnailWgt && event->type() == QEvent::Paint && !m_thumbnail.isNull()) {
        QPainter painter(m_thumbnailWgt);
        painter.drawImage(m_thumbnailWgt->rect(), m_thumbnail);
    }
    return QWidget::eventFilter(watched, event);
}

void ZVideoInfoDisplay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        delete m_menu;
        m_menu = new ZMenu(menuItems(), this);
        m_menu->setStyleSheet(QLatin1String(kMenuStyle));
        connect(m_menu, &ZMenu::clicked, this, &ZVideoInfoDisplay::onMenuClicked);
        m_menu->popup(event->globalPos());
    }
}

void ZVideoInfoDisplay::enterEvent(QEvent *)
{
    setStyleSheet(QStringLiteral("background-color:#212335;"));
    update();
}

void ZVideoInfoDisplay::leaveEvent(QEvent *)
{
    applyBackground();
}
