#include "sidekicker.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ffmpegcmdtranscoder.h"
#include "base/common/widgets/zfiledialogs.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zinvokerhelper.h"
#include "platform/zorvaneres/zorvaneres.h"
#include "base/common/widgets/zmenu.h"
#include "base/common/zthreadhelper.h"
#include "zsidekickthumbnailgetter.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "ztransdispatch.h"
#include "base/core/zutility.h"
#include "zvideoinfodisplay.h"
#include "zvideoset.h"

using ZUILIB::ZToolButton;

namespace {

ZToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QSize &size,
                        const QColor &textColour = QColor(0xc1, 0xd1, 0xf2))
{
    auto *button = new ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setFixedSize(size);
    QPalette palette = button->palette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(role, textColour);
    button->setPalette(palette);
    return button;
}

QLabel *titleLabel(QWidget *parent, const char *name, const QString &text, const QSize &size, int pixels)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(size);
    label->setStyleSheet(QStringLiteral("color:#ffffff;font-family:Arial;font-size:%1px;").arg(pixels));
    return label;
}
} // namespace

const QStringList &Sidekicker::videoSuffixes()
{
    static const QStringList list = QStringLiteral(
        "mp4,avi,mkv,flv,mov,wmv,asf,mpeg,mpg,tp,ts,mts,m2ts,vob,rmvb,rm,ram,divx,evo,ogm,m1v,m4v,mpe,3gp,webm")
                                        .trimmed()
                                        .split(QLatin1Char(','));
    return list;
}

Sidekicker::Sidekicker(QWidget *parent)
    : QWidget(parent)
{
    Q_INIT_RESOURCE(sidekick);
    // The file dialogs look as the main program's, which take its application style sheet
    ZorvaneRes::init();
    ZFileDialogs::setStyleSheet(loadApplicationStyleSheet());
    setObjectName(QStringLiteral("SidekickerClass"));
    setWindowTitle(QStringLiteral("Sidekicker"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Mapped);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(640, 400);
    buildForm();
    initButtonPictures();
    initStateMachine();
    m_background.load(QStringLiteral(":/Sidekicker/Resources/home_bg.png"));

    m_contextMenu = new ZMenu(QStringList{tr("设置"), tr("删除任务"), tr("上移"), tr("下移")}, this);
    connect(m_contextMenu, &ZMenu::clicked, this, &Sidekicker::onMenuClicked);
    updateSelectionButtons();

    connect(m_btnAdd, &QPushButton::clicked, this, &Sidekicker::onAddFiles);
    connect(m_btnSet, &QPushButton::clicked, this, &Sidekicker::onBatchSettings);
    connect(m_btnUp, &QPushButton::clicked, this, &Sidekicker::onMoveUpSelected);
    connect(m_btnDown, &QPushButton::clicked, this, &Sidekicker::onMoveDownSelected);
    connect(m_btnDelete, &QPushButton::clicked, this, &Sidekicker::onDeleteSelected);
    connect(m_btnBegin, &QPushButton::clicked, this, &Sidekicker::onStartClicked);
    connect(m_btnSetting, &QPushButton::clicked, this, &Sidekicker::onDefaultSettings);
    connect(m_btnClose, &QPushButton::clicked, this, &Sidekicker::onCloseClicked);
    connect(m_btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_btnMax, &QPushButton::toggled, this, [this](bool checked) { checked ? showMaximized() : showNormal(); });

    InvokerHelper::instance()->enable();
    ZThreadHelper::instance()->startAndWait();
    resize(910, 560);
}

Sidekicker::~Sidekicker()
{
    InvokerHelper::instance()->disable();
    if (ZThreadHelper *worker = ZThreadHelper::instance())
        worker->quit();
    delete m_contextMenu;
}

void Sidekicker::buildForm()
{
    // Linux gives an executable no icon: the title's logo stands in
    setWindowIcon(QIcon(QStringLiteral(":/Sidekicker/Resources/logo_title.png")));
    auto *central = new QWidget(this);
    m_central = central;
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setMouseTracking(true);
    central->installEventFilter(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(central);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_head = new QFrame(central);
    m_head->setObjectName(QStringLiteral("frame_head"));
    m_head->setFixedHeight(40);
    m_head->setMouseTracking(true);
    m_head->installEventFilter(this);
    auto *head = new QHBoxLayout(m_head);
    head->setContentsMargins(8, 0, 9, 0);
    head->setSpacing(0);
    auto *logo = new QLabel(m_head);
    logo->setObjectName(QStringLiteral("label_title"));
    logo->setFixedSize(19, 19);
    logo->setStyleSheet(QStringLiteral("image:url(:/Sidekicker/Resources/logo_title.png);"));
    head->addWidget(logo);
    head->addWidget(titleLabel(m_head, "label_11", QStringLiteral("Zorvane"), QSize(91, 35), 16));
    head->addWidget(titleLabel(m_head, "label_9", tr("转码助手"), QSize(70, 35), 13));
    head->addStretch(1);
    m_btnSetting = toolButton(m_head, "btn_Setting", QString(), QSize(24, 24));
    m_btnMin = toolButton(m_head, "btn_Minu", QString(), QSize(24, 24));
    m_btnMax = toolButton(m_head, "btn_Max", QString(), QSize(24, 24));
    m_btnClose = toolButton(m_head, "btn_Close", QString(), QSize(24, 24));
    m_btnMax->setFocusPolicy(Qt::NoFocus);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    bool first = true;
    for (QWidget *w : {static_cast<QWidget *>(m_btnSetting), static_cast<QWidget *>(m_btnMin),
                       static_cast<QWidget *>(m_btnMax), static_cast<QWidget *>(m_btnClose)}) {
        if (!first)
            head->addSpacing(6);
        first = false;
        head->addWidget(w);
    }
    for (QWidget *w : m_head->findChildren<QLabel *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_head);

    auto *control = new QFrame(central);
    m_control = control;
    control->setObjectName(QStringLiteral("frame_Control"));
    control->setMaximumHeight(60);
    control->setMouseTracking(true);
    control->installEventFilter(this);
    auto *bar = new QHBoxLayout(control);
    bar->setContentsMargins(35, 0, 30, 0);
    bar->setSpacing(9);
    m_btnAdd = toolButton(control, "btn_addFile", tr("添加文件"), QSize(74, 22));
    m_btnSet = toolButton(control, "btn_setFile", tr("设置"), QSize(74, 22));
    m_btnUp = toolButton(control, "btn_moveUp", tr("上移"), QSize(74, 22));
    m_btnDown = toolButton(control, "btn_moveDown", tr("下移"), QSize(74, 22));
    m_btnDelete = toolButton(control, "btn_delete", tr("删除"), QSize(74, 22));
    m_btnBegin = toolButton(control, "btn_begin", tr("开始"), QSize(42, 42), QColor(Qt::white));
    for (QWidget *w : {m_btnAdd, m_btnSet, m_btnUp, m_btnDown, m_btnDelete})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(m_btnBegin);
    layout->addWidget(control);

    m_stack = new QStackedWidget(central);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_stack->installEventFilter(this);
    m_stack->setMouseTracking(true);
    m_pageLeft = new QWidget(m_stack);
    m_pageLeft->setObjectName(QStringLiteral("pageLeft"));
    auto *empty = new QVBoxLayout(m_pageLeft);
    empty->addStretch(1);
    auto *picture = new QLabel(m_pageLeft);
    picture->setObjectName(QStringLiteral("label_Picture"));
    picture->setFixedSize(141, 141);
    picture->setPixmap(QPixmap(QStringLiteral(":/Sidekicker/Resources/img_leisure.png")));
    auto *l5 = new QLabel(tr("空空如也！"), m_pageLeft);
    l5->setObjectName(QStringLiteral("label_5"));
    auto *l6 = new QLabel(tr("还没有要转码的任务"), m_pageLeft);
    l6->setObjectName(QStringLiteral("label_6"));
    for (QLabel *l : {picture, l5, l6}) {
        l->setStyleSheet(QStringLiteral("color:rgb(124, 135, 160);"));
        empty->addWidget(l, 0, Qt::AlignHCenter);
    }
    empty->addStretch(1);
    m_pageRight = new QWidget(m_stack);
    m_pageRight->setObjectName(QStringLiteral("pageRight"));
    auto *list = new QVBoxLayout(m_pageRight);
    // The list stays inside the window's 3-px border
    list->setContentsMargins(3, 0, 3, 3);
    auto *info = new QFrame(m_pageRight);
    info->setObjectName(QStringLiteral("frame_info"));
    info->setMaximumHeight(30);
    auto *infoLayout = new QHBoxLayout(info);
    for (const QString &t : {tr("源信息"), tr("      目标信息/状态")}) {
        auto *label = new QLabel(t, info);
        label->setFixedWidth(150);
        label->setStyleSheet(QStringLiteral("color:white;font-family:Arial;font-size:10pt;"));
        infoLayout->addWidget(label);
        infoLayout->addSpacing(160);
    }
    infoLayout->addStretch(1);
    list->addWidget(info);
    m_scroll = new QScrollArea(m_pageRight);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:4px;background:#4e5871;}"
        "QScrollBar::handle:vertical{background:#7d8ca9;border-radius:2px;min-height:30px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("transContents"));
    m_contents->installEventFilter(this);
    m_contents->setMouseTracking(true);
    m_scroll->setMouseTracking(true);
    auto *contentsLayout = new QVBoxLayout(m_contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->setSpacing(1);
    m_layoutView = new QVBoxLayout;
    m_layoutView->setObjectName(QStringLiteral("layout_view"));
    m_layoutView->setSpacing(1);
    contentsLayout->addLayout(m_layoutView);
    contentsLayout->addStretch(1);
    m_scroll->setWidget(m_contents);
    list->addWidget(m_scroll);
    m_stack->addWidget(m_pageLeft);
    m_stack->addWidget(m_pageRight);
    m_stack->setCurrentIndex(0);
    for (QWidget *page : {m_pageLeft, m_pageRight}) {
        page->setAcceptDrops(true);
        page->installEventFilter(this);
        page->setMouseTracking(true);
    }
    info->setMouseTracking(true);
    layout->addWidget(m_stack, 1);
}

QList<ZVideoInfoDisplay *> Sidekicker::taskRows() const
{
    QList<ZVideoInfoDisplay *> rows;
    for (int i = 0; i < m_layoutView->count(); ++i)
        if (auto *row = qobject_cast<ZVideoInfoDisplay *>(m_layoutView->itemAt(i)->widget()))
            rows << row;
    return rows;
}

int Sidekicker::indexOf(ZVideoInfoDisplay *row) const
{
    return m_layoutView->indexOf(row);
}

ZVideoInfoDisplay *Sidekicker::firstUnfinishedRow() const
{
    for (ZVideoInfoDisplay *row : taskRows())
        if (!row->transSingle()->isFinished)
            return row;
    return nullptr;
}

ZVideoInfoDisplay *Sidekicker::firstRowWithoutThumbnail() const
{
    for (ZVideoInfoDisplay *row : taskRows())
        if (!row->transSingle()->hasThumbnail)
            return row;
    return nullptr;
}

bool Sidekicker::hasSourceFile(const QString &path) const
{
    for (ZVideoInfoDisplay *row : taskRows())
        if (row->transSingle()->srcPath == path)
            return true;
    return false;
}

void Sidekicker::updateSelectionButtons()
{
    const bool any = !m_selected.isEmpty();
    for (QWidget *w : {m_btnSet, m_btnUp, m_btnDown, m_btnDelete})
        w->setEnabled(any);
}

void Sidekicker::clearSelection()
{
    for (ZVideoInfoDisplay *row : m_selected)
        row->setSelected(false);
    m_selected.clear();
}

void Sidekicker::addVideoFile(const QString &path)
{
    if (path.isEmpty() || hasSourceFile(path))
        return;
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || !videoSuffixes().contains(name.mid(dot + 1).toLower()))
        return;
    if (taskRows().isEmpty())
        m_stack->setCurrentIndex(1);
    auto *row = new ZVideoInfoDisplay(this);
    row->setSelected(true);
    m_selected << row;
    updateSelectionButtons();
    connect(row, &ZVideoInfoDisplay::deleteDisplay, this, [this, row] { onDeleteRow(row); });
    connect(row, &ZVideoInfoDisplay::upDisplay, this, [this, row] { onRowUp(row); });
    connect(row, &ZVideoInfoDisplay::downDisplay, this, [this, row] { onRowDown(row); });
    row->installEventFilter(this);
    row->setFilePath(path);
    QPointer<ZVideoInfoDisplay> guarded(row);
    ZThreadHelper::instance()->execute([guarded, path] { ZTransDispatch::instance()->readMediaInfo(guarded, path); });
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_layoutView->addWidget(row);
    Sidekick::ZThumbnailGetter::instance()->makeNext();
}

void Sidekicker::onAddFiles()
{
    QString filter = tr("视频") + QStringLiteral("(");
    for (const QString &suffix : videoSuffixes())
        filter += QStringLiteral(" *.") + suffix;
    filter += QStringLiteral(");;");
    const QStringList files =
        ZFileDialogs::openFileNames(this, tr("选择视频文件"), m_lastDir, filter, ZFileDialogs::Fallback::Videos);
    clearSelection();
    for (const QString &file : files)
        addVideoFile(file);
    if (!files.isEmpty())
        m_lastDir = QFileInfo(files.first()).absolutePath();
    updateSelectionButtons();
}

void Sidekicker::pressRow(ZVideoInfoDisplay *row, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        row->setSelected(true);
        if (!m_selected.contains(row))
            m_selected << row;
    } else if ((modifiers & Qt::ShiftModifier) && !m_selected.isEmpty()) {
        const int anchor = indexOf(m_selected.first());
        const int a = indexOf(row);
        const QList<ZVideoInfoDisplay *> rows = taskRows();
        for (int b = 0; b < rows.size(); ++b) {
            if ((anchor < b && b <= a) || (a <= b && b < anchor)) {
                rows[b]->setSelected(true);
                if (!m_selected.contains(rows[b]))
                    m_selected << rows[b];
            }
        }
    } else {
        m_selected = {row};
        for (ZVideoInfoDisplay *other : taskRows())
            other->setSelected(other == row);
    }
    updateSelectionButtons();
}

bool Sidekicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && (watched == m_central || watched == m_contents)) {
        auto *widget = static_cast<QWidget *>(watched);
        QPainter painter(widget);
        if (watched == m_central) {
            for (int cell = 0; cell < 9; ++cell)
                painter.drawImage(backgroundRect(cell, widget->size()), m_background,
                                  backgroundRect(cell, m_background.size()));
        } else {
            painter.drawImage(painter.viewport(), m_background, backgroundRect(4, m_background.size()));
        }
        painter.end();
        return false;
    }
    if (event->type() == QEvent::Leave && (watched == m_control || watched == m_stack))
        frameInner();
    if (watched == m_pageLeft || watched == m_pageRight) {
        if (event->type() == QEvent::DragEnter) {
            auto *drag = static_cast<QDragEnterEvent *>(event);
            if (drag->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
                drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QList<QUrl> urls = drop->mimeData()->urls();
            if (urls.isEmpty())
                return true;
            // The drag's source learns that its files were taken
            drop->acceptProposedAction();
            clearSelection();
            for (const QUrl &url : urls)
                addVideoFile(url.toLocalFile());
            updateSelectionButtons();
            return true;
        }
    }
    auto *row = qobject_cast<ZVideoInfoDisplay *>(watched);
    if (row && event->type() == QEvent::MouseButtonPress && taskRows().contains(row)) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::RightButton && m_selected.contains(row) && m_selected.size() >= 2) {
            m_contextMenu->popup(press->globalPos());
            return true;
        }
        pressRow(row, press->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

void Sidekicker::takeRow(ZVideoInfoDisplay *row)
{
    m_layoutView->removeWidget(row);
}

void Sidekicker::putRow(ZVideoInfoDisplay *row, int index)
{
    const int count = taskRows().size();
    m_layoutView->insertWidget(index >= count ? count : qMax(0, index), row);
}

void Sidekicker::onMoveUpSelected()
{
    for (int i = 0; i < m_selected.size(); ++i) {
        ZVideoInfoDisplay *row = m_selected[i];
        const int a = indexOf(row);
        if (i < a) {
            takeRow(row);
            putRow(row, a - 1);
        }
    }
}

void Sidekicker::onMoveDownSelected()
{
    if (m_selected.isEmpty())
        return;
    const int a = indexOf(m_selected.first());
    for (ZVideoInfoDisplay *row : m_selected)
        takeRow(row);
    for (int i = 0; i < m_selected.size(); ++i)
        putRow(m_selected[i], a + 1 + i);
}

void Sidekicker::onRowUp(ZVideoInfoDisplay *row)
{
    const int a = indexOf(row);
    const int p = m_selected.indexOf(row);
    if (a > 0 && (p < 0 || p < a)) {
        takeRow(row);
        putRow(row, a - 1);
    }
}

void Sidekicker::onRowDown(ZVideoInfoDisplay *row)
{
    const int c = indexOf(row);
    takeRow(row);
    putRow(row, c + 1);
}

void Sidekicker::onDeleteSelected()
{
    if (m_selected.isEmpty())
        return;
    if (ZTipDlg::question(this, tr("删除"), tr("确定删除转码任务吗？"), ZTipDlg::Ok | ZTipDlg::Cancel) != ZTipDlg::Ok)
        return;
    for (ZVideoInfoDisplay *row : m_selected) {
        takeRow(row);
        Sidekick::ZThumbnailGetter::instance()->release(row);
        if (ZTransDispatch::instance()->cancelTask(row))
            ZTransDispatch::instance()->dispatchNext();
        row->hide();
        row->deleteLater();
    }
    m_selected.clear();
    updateSelectionButtons();
    if (taskRows().isEmpty())
        m_stack->setCurrentIndex(0);
}

void Sidekicker::onDeleteRow(ZVideoInfoDisplay *row)
{
    if (ZTipDlg::question(this, tr("删除"), tr("确定删除转码任务吗？"), ZTipDlg::Ok | ZTipDlg::Cancel) != ZTipDlg::Ok)
        return;
    takeRow(row);
    m_selected.removeAll(row);
    updateSelectionButtons();
    Sidekick::ZThumbnailGetter::instance()->release(row);
    if (ZTransDispatch::instance()->cancelTask(row))
        ZTransDispatch::instance()->dispatchNext();
    row->hide();
    row->deleteLater();
    if (taskRows().isEmpty())
        m_stack->setCurrentIndex(0);
}

std::shared_ptr<TransSingle> Sidekicker::runParamDialog(const QString &title)
{
    auto *set = new ZVideoSet;
    set->setTransParam(ZTransDispatch::instance()->defaultParam());
    ZFrameDialog dialog(this);
    dialog.setWindowTitle(title);
    dialog.setCentralWidget(set, true);
    dialog.setMargin(20, 18, 20, 11);
    dialog.addButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel);
    if (dialog.exec() != ZFrameDialog::Ok)
        return nullptr;
    return set->transParam();
}

void Sidekicker::onDefaultSettings()
{
    if (const auto chosen = runParamDialog(tr("默认参数设置")))
        ZTransDispatch::instance()->defaultParam()->copyParams(*chosen);
}

void Sidekicker::onBatchSettings()
{
    const auto chosen = runParamDialog(tr("批量参数设置"));
    if (!chosen)
        return;
    bool changed = false;
    for (ZVideoInfoDisplay *row : m_selected) {
        if (row->transSingle()->differs(*chosen)) {
            changed = ZTransDispatch::instance()->cancelTask(row) || changed;
            row->transAgain();
        }
        row->transSingle()->takeChosenParams(*chosen);
        row->updateObjInfo();
    }
    if (changed)
        ZTransDispatch::instance()->dispatchNext();
}

void Sidekicker::onStartClicked()
{
    if (!m_running && !firstUnfinishedRow())
        return;
    toggleRunning();
}

void Sidekicker::toggleRunning()
{
    const bool wasRunning = m_running;
    m_running = !m_running;
    if (wasRunning) {
        ZTransDispatch::instance()->stop();
        setBeginLook(false);
        return;
    }
    setBeginLook(true);
    if (MediaCodec::ffmpegAvailable(ZTransDispatch::instance()->program())) {
        ZTransDispatch::instance()->start();
    } else {
        ZTipDlg::warning(this, tr("启动失败"), tr("FFMpeg启动失败"), ZTipDlg::Ok);
        // Nothing runs: the button offers the start again
        m_running = false;
        setBeginLook(false);
    }
}

void Sidekicker::onMenuClicked(const QString &text)
{
    if (text == tr("设置"))
        onBatchSettings();
    else if (text == tr("删除任务"))
        onDeleteSelected();
    else if (text == tr("上移"))
        onMoveUpSelected();
    else if (text == tr("下移"))
        onMoveDownSelected();
}

void Sidekicker::onCloseClicked()
{
    close();
}

void Sidekicker::closeEvent(QCloseEvent *event)
{
    if (firstUnfinishedRow()
        && ZTipDlg::question(this, tr("关闭程序"), tr("存在未完成任务，确定关闭？"), ZTipDlg::Ok | ZTipDlg::Cancel)
            != ZTipDlg::Ok) {
        event->ignore();
        return;
    }
    event->accept();
}
