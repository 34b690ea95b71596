#include "surfaces/audiopanels/zaudioplaywidget.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

#include "actions/commands/cmdaudioglobalmuteset.h"
#include "actions/commands/cmdaudioglobalvolumeset.h"
#include "actions/commands/cmdaudioitembaseset.h"
#include "actions/commands/cmdaudioitemplaypause.h"
#include "actions/commands/cmdaudioitemseek.h"
#include "actions/commands/cmdaudioitemselect.h"
#include "actions/commands/cmdaudioitemstop.h"
#include "actions/commands/cmdaudioresetplayedstate.h"
#include "actions/commands/cmdremoveaudioitem.h"
#include "surfaces/audiopanels/zaudioplayitemsetdlg.h"
#include "model/audio/zaudioplaymanager.h"
#include "base/core/zcommandmanager.h"
#include "base/common/widgets/zfiledialogs.h"
#include "base/core/zfileinimanager.h"
#include "base/common/zsystemutils.h"
#include "base/core/zmessages.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/toolkit/dialogs/zframedialogfor.h"

using namespace CmdImpl::AudioPlay;

namespace {

const QString kPicture = QStringLiteral(":/audioplay/Resources/audioplay/");
constexpr char kNoEntryGuid[] = "{nullptr_guid}";

// When the pointer last left a progress slider (ms of a monotonic clock, 0 never); shared by all panels.
qint64 g_sliderLeft = 0;

qint64 tickCount()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed() + 1;
}

void run(ZCMD::ZCommandBase *command)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(command));
}

// The button's picture strip; a sign in its place where the picture is not built in, so the
// button never shows blank
void setLook(ZUILIB::ZToolButton *b, const QString &picture, const QString &sign)
{
    if (QFile::exists(kPicture + picture)) {
        ZUILIB::setButtonImageFile(b, kPicture + picture);
        b->setText(QString());
    } else {
        b->setText(sign);
    }
}

ZUILIB::ZToolButton *button(QWidget *parent, const char *name, int w, int h, const QString &tip, const QString &picture,
                            const QString &sign)
{
    auto *b = new ZUILIB::ZToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(qMax(w, 20), qMax(h, 20));
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("QPushButton{color:#eeeeee;background:transparent;border:none;font-size:14px;}"
                                    "QPushButton:hover{color:#ffffff;background:#2d4462;}"));
    setLook(b, picture, sign);
    return b;
}

QString filter(const QString &title, const QStringList &suffixes)
{
    QString text = title;
    for (const QString &suffix : suffixes)
        text += QStringLiteral("*.") + suffix + QLatin1Char(' ');
    return text + QLatin1Char(')');
}

} // namespace

QString formatPlayTime(qint64 ms)
{
    if (ms < 0)
        return QStringLiteral("--:--:--");
    const quint32 s = quint32(double(ms) / 1000.0);
    // One formatting pass: a list rebuild formats every row
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%02u:%02u:%02u", s / 3600, (s % 3600) / 60, s % 60);
    return QString::fromLatin1(text, length);
}

ZAudioPlayWidget::ZAudioPlayWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZAudioPlayWidget"));
    initUI();
    initMenu();
    initConect();
    initTimerTip();
    ZAudioPlayManager::instance()->setAudioPlayWidget(this);
    onPlayListChanged();
    onPlayingChanged(ZAudioPlayManager::instance()->playingIndex());
}

ZAudioPlayWidget::~ZAudioPlayWidget()
{
    if (ZAudioPlayManager *manager = ZAudioPlayManager::instance())
        manager->setAudioPlayWidget(nullptr);
}

void ZAudioPlayWidget::initUI()
{
    setStyleSheet(QStringLiteral("QWidget#ZAudioPlayWidget{background:#1d1d1d;} QLabel{color:#eeeeee;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *timeArea = new QWidget(this);
    timeArea->setObjectName(QStringLiteral("widget"));
    timeArea->setFixedHeight(60);
    auto *timeColumn = new QVBoxLayout(timeArea);
    auto *timeRow = new QHBoxLayout;
    m_lbPlaylong = new QLabel(QStringLiteral("00:00:00"), timeArea);
    m_lbPlaylong->setObjectName(QStringLiteral("lbPlaylong"));
    m_lbPlaylong->setStyleSheet(QStringLiteral("font-size:22pt;"));
    m_lbPlayMode = new QLabel(timeArea);
    m_lbPlayMode->setObjectName(QStringLiteral("lbPlayMode"));
    m_lbPlayMode->setFixedSize(24, 24);
    m_lbTimelong = new QLabel(QStringLiteral("00:00:00"), timeArea);
    m_lbTimelong->setObjectName(QStringLiteral("lbTimelong"));
    m_lbTimelong->setStyleSheet(QStringLiteral("font-size:12pt;"));
    timeRow->addWidget(m_lbPlaylong);
    timeRow->addStretch();
    timeRow->addWidget(m_lbPlayMode);
    timeRow->addWidget(m_lbTimelong);
    timeColumn->addLayout(timeRow);
    m_sdPlay = new ZSlider(Qt::Horizontal, timeArea);
    m_sdPlay->setObjectName(QStringLiteral("sdPlay"));
    m_sdPlay->setRange(0, ZAudioPlayManager::instance()->progressMaximum());
    m_sdPlay->setPageStep(0);
    m_sdPlay->setTracking(false);
    m_sdPlay->setMouseTracking(true);
    timeColumn->addWidget(m_sdPlay);
    column->addWidget(timeArea);

    auto *transport = new QWidget(this);
    transport->setObjectName(QStringLiteral("widget_2"));
    transport->setFixedHeight(48);
    auto *transportRow = new QHBoxLayout(transport);
    // Room for the two lines of a failure beside the buttons
    transportRow->setContentsMargins(9, 4, 9, 4);
    m_lbName = new QLabel(transport);
    m_lbName->setObjectName(QStringLiteral("lbName"));
    m_btnPlay = button(transport, "btnPlay", 36, 36, tr("播放"), QStringLiteral("btn_bofang_dis_nor_hot_press.png"),
                       QStringLiteral("\u25B6"));
    m_btnStop = button(transport, "btnStop", 28, 28, tr("停止"), QStringLiteral("btn_stop_dis_nor_hot_press.png"),
                       QStringLiteral("\u25A0"));
    m_btnVol = button(transport, "btnVol", 18, 18, tr("静音/恢复"), QStringLiteral("btn_yinliang_dis_nor_hot_press.png"),
                      QStringLiteral("\u266A"));
    m_sdVol = new ZSlider(Qt::Horizontal, transport);
    m_sdVol->setObjectName(QStringLiteral("sdVol"));
    m_sdVol->setFixedSize(88, 14);
    m_sdVol->setRange(0, 100);
    m_sdVol->setValue(100);
    transportRow->addWidget(m_lbName, 1);
    transportRow->addWidget(m_btnPlay);
    transportRow->addWidget(m_btnStop);
    transportRow->addWidget(m_btnVol);
    transportRow->addWidget(m_sdVol);
    column->addWidget(transport);

    m_list = new ZAudioPlayListView(this);
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setMinimumHeight(64);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setModel(&m_model);
    m_list->setItemDelegate(&m_delegate);
    m_list->setMouseTracking(true);
    m_list->setStyleSheet(QStringLiteral("QListView{background:#1d1d1d;border:none;}"));
    column->addWidget(m_list, 1);

    auto *edit = new QWidget(this);
    edit->setObjectName(QStringLiteral("widget_3"));
    edit->setFixedHeight(32);
    auto *editRow = new QHBoxLayout(edit);
    m_btnAdd = button(edit, "btnAdd", 14, 14, tr("添加音频"), QStringLiteral("btn_add_dis_nor_hot_pre.png"), QStringLiteral("+"));
    m_btnDel = button(edit, "btnDel", 14, 14, tr("删除"), QStringLiteral("btn_deleteping_dis_nor_hot_pre.png"), QStringLiteral("\u2212"));
    m_btnReset = button(edit, "btnReset", 14, 14, tr("重置播放状态"), QStringLiteral("btn_huanyuan_dis_nor_hot_pre.png"),
                        QStringLiteral("\u21BA"));
    editRow->addWidget(m_btnAdd);
    editRow->addWidget(m_btnDel);
    editRow->addWidget(m_btnReset);
    editRow->addStretch();
    column->addWidget(edit);

    setPlayingAudioName(QString());
    m_sdPlay->installEventFilter(this);
    installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

void ZAudioPlayWidget::initMenu()
{
    const QIcon empty(QStringLiteral(":/menu/Resources/menu/icon_null.png"));
    const QString style = QStringLiteral(
        "QMenu{background:#2b2b2b;color:#eeeeee;border:1px solid #3a3a3a;} QMenu::item:selected{background:#255085;}"
        "QMenu::indicator:exclusive:checked{image:url(:/menu/Resources/menu/icon_gouxuan.png);}");
    auto action = [&](QMenu *menu, const QString &text, void (ZAudioPlayWidget::*slot)(), const QString &keys = {}) {
        QAction *a = menu->addAction(empty, keys.isEmpty() ? text : text + QLatin1Char('\t') + keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_oneMenu = new QMenu(this);
    m_oneMenu->setStyleSheet(style);
    action(m_oneMenu, tr("播放"), &ZAudioPlayWidget::onPlayItemAction, tr("Enter"));
    m_oneMenu->addSeparator();
    m_modes = new QActionGroup(this);
    m_modes->setExclusive(true);
    for (QAction **mode : {&m_modeNext, &m_modeLoop, &m_modeStop}) {
        const QString text = mode == &m_modeNext ? tr("播放完自动下一个") : mode == &m_modeLoop ? tr("循环播放") : tr("播放完停止");
        *mode = m_oneMenu->addAction(empty, text);
        (*mode)->setCheckable(true);
        m_modes->addAction(*mode);
    }
    connect(m_modes, &QActionGroup::triggered, this, &ZAudioPlayWidget::onModeItemAction);
    m_oneMenu->addSeparator();
    action(m_oneMenu, tr("设置"), &ZAudioPlayWidget::onConfigItemAction);
    action(m_oneMenu, tr("访问文件位置"), &ZAudioPlayWidget::onLocationItemAction);
    action(m_oneMenu, tr("删除"), &ZAudioPlayWidget::onDeleteItemAction, tr("Del"));
    m_manyMenu = new QMenu(this);
    m_manyMenu->setStyleSheet(style);
    action(m_manyMenu, tr("设置"), &ZAudioPlayWidget::onConfigItemsAction);
    action(m_manyMenu, tr("删除"), &ZAudioPlayWidget::onDeleteItemsAction, tr("Del"));
    m_emptyMenu = new QMenu(this);
    m_emptyMenu->setStyleSheet(style);
    action(m_emptyMenu, tr("添加音频"), &ZAudioPlayWidget::onAddItemsAction);
    action(m_emptyMenu, tr("重置播放状态"), &ZAudioPlayWidget::onResetItemsAction);
}

void ZAudioPlayWidget::initConect()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    connect(m_btnVol, &QAbstractButton::clicked, this, [] {
        run(new AudioGlobalMuteSet(!ZAudioPlayManager::instance()->isGlobalMuted()));
    });
    connect(m_sdVol, &QSlider::valueChanged, this, [](int v) { run(new AudioGlobalVolumeSet(v)); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &ZAudioPlayWidget::onListContextMenu);
    connect(m_list, &ZAudioPlayListView::itemOrderChanged, this, &ZAudioPlayWidget::onListItemOrderChanged);
    connect(m_list, &ZAudioPlayListView::itemDropined, this, &ZAudioPlayWidget::onListItemDropined);
    connect(manager, &ZAudioPlayManager::playDurationChanged, this, &ZAudioPlayWidget::onPlayDurationChanged);
    connect(manager, &ZAudioPlayManager::playPositionChanged, this, &ZAudioPlayWidget::onPlayPositionChanged);
    connect(manager, &ZAudioPlayManager::playProgressChanged, this, &ZAudioPlayWidget::onPlayProgressChanged);
    connect(manager, &ZAudioPlayManager::playingChanged, this, &ZAudioPlayWidget::onPlayingChanged);
    connect(manager, &ZAudioPlayManager::playStateChanged, this, &ZAudioPlayWidget::onPlayStateChanged);
    connect(manager, &ZAudioPlayManager::playListChanged, this, &ZAudioPlayWidget::onPlayListChanged);
    connect(manager, &ZAudioPlayManager::playListItemChanged, this, &ZAudioPlayWidget::onPlayListItemChanged);
    connect(manager, &ZAudioPlayManager::globalVolumeChanged, this, &ZAudioPlayWidget::onPlayVolumeChanged);
    connect(manager, &ZAudioPlayManager::globalMuteChanged, this, &ZAudioPlayWidget::onPlayMuteChanged);
    connect(manager, &ZAudioPlayManager::playFailed, this, &ZAudioPlayWidget::onPlayFailed);
    connect(m_btnAdd, &QAbstractButton::clicked, this, &ZAudioPlayWidget::onAddItemsAction);
    connect(m_btnDel, &QAbstractButton::clicked, this, &ZAudioPlayWidget::onDeleteItemsAction);
    connect(m_btnReset, &QAbstractButton::clicked, this, &ZAudioPlayWidget::onResetItemsAction);
    connect(m_btnStop, &QAbstractButton::clicked, this, &ZAudioPlayWidget::onStopClicked);
    connect(m_btnPlay, &QAbstractButton::clicked, this, &ZAudioPlayWidget::onPlayClicked);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &ZAudioPlayWidget::onDoubleClicked);
    connect(m_sdPlay, &QSlider::sliderMoved, this, &ZAudioPlayWidget::onProgressMoved);
    connect(m_sdPlay, &QSlider::valueChanged, this, &ZAudioPlayWidget::onProgressChanged);
}

void ZAudioPlayWidget::initTimerTip()
{
    m_tipTimer = new QTimer(this);
    m_tipTimer->setSingleShot(true);
    connect(m_tipTimer, &QTimer::timeout, this, [this] {
        if (ZAudioPlayManager::instance()->duration() == 0)
            return;
        m_tipVisible = true;
        showTip(m_sdPlay->mapFromGlobal(QCursor::pos()).x());
    });
}

void ZAudioPlayWidget::showTip(int x)
{
    const qint64 length = ZAudioPlayManager::instance()->duration();
    const int width = qMax(1, m_sdPlay->width());
    const qint64 at = qint64(double(quint64(qMax<qint64>(0, length)) * quint64(qMax(0, x))) / width);
    QToolTip::showText(QCursor::pos(), formatPlayTime(at), m_sdPlay, m_sdPlay->rect());
}

QString ZAudioPlayWidget::guidAt(int index) const
{
    return ZAudioPlayManager::instance()->audioPlayItem(index).guid;
}

QStringList ZAudioPlayWidget::selectedGuids() const
{
    QStringList guids;
    for (const QModelIndex &index : m_list->selectionModel()->selectedIndexes())
        guids << guidAt(index.row());
    return guids;
}

QString ZAudioPlayWidget::fileFilters()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    return QStringLiteral("%1;;%2;;%3")
        .arg(filter(tr("支持的文件 ("), manager->supportedSuffixes()), filter(tr("音频 ("), manager->audioSuffixes()),
             filter(tr("视频 ("), manager->videoSuffixes()));
}

AudioPlayListItem__ ZAudioPlayWidget::toAudioPlayListItem(const AudioPlayItem__ &item)
{
    AudioPlayListItem__ row;
    row.name = item.name;
    row.durationText = formatPlayTime(item.duration);
    row.shortCut = char(item.shortCut.unicode() & 0xFF);
    row.mode = item.mode;
    row.playing = false;
    row.played = item.played;
    row.missing = item.missing;
    return row;
}

QList<AudioPlayListItem__> ZAudioPlayWidget::toAudioPlayListItems(const QList<AudioPlayItem__> &items)
{
    QList<AudioPlayListItem__> rows;
    for (const AudioPlayItem__ &item : items)
        rows << toAudioPlayListItem(item);
    return rows;
}

void ZAudioPlayWidget::setPlayingAudioMode(int mode)
{
    static const char *pictures[] = {"btn_xunhuan_dis_nor_hot_pre.png", "btn_xiayige_dis_nor_hot_pre.png",
                                     "btn_stop_dis_nor_hot_pre.png"};
    if (mode >= 0 && mode <= 2)
        m_lbPlayMode->setPixmap(QPixmap(kPicture + QLatin1String(pictures[mode])));
    else
        m_lbPlayMode->setPixmap(QPixmap());
}

void ZAudioPlayWidget::setPlayingAudioName(const QString &name)
{
    if (name.isEmpty()) {
        m_lbName->setStyleSheet(QStringLiteral("color:#999999;"));
        m_lbName->setText(tr("暂无播放文件"));
        return;
    }
    showNameLine(name, QStringLiteral("#eeeeee"));
}

void ZAudioPlayWidget::showNameLine(const QString &text, const QString &colour)
{
    m_lbName->setStyleSheet(QStringLiteral("color:%1;").arg(colour));
    const int room = m_lbName->width() - 2;
    const QFontMetrics metrics = m_lbName->fontMetrics();
    m_lbName->setText(metrics.horizontalAdvance(text) >= room ? metrics.elidedText(text, Qt::ElideRight, room) : text);
    m_lbName->setToolTip(text);
}

void ZAudioPlayWidget::onPlayFailed(int index)
{
    // Said where the playing name stands: the clock would only stay at 00:00:00
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const QString name = manager->audioPlayItem(index).name;
    QString cause;
    switch (manager->player()->failure()) {
    case ZAudioPlayer::DeviceFailed:
        cause = tr("音频设备无法打开");
        break;
    case ZAudioPlayer::FileMissing:
        cause = tr("文件不存在");
        break;
    default:
        cause = tr("文件无法打开");
        break;
    }
    // Two lines, the cause whole on the second; only a long name is cut
    const QFontMetrics metrics = m_lbName->fontMetrics();
    const int room = qMax(m_lbName->width() - 2, metrics.horizontalAdvance(QStringLiteral("无法播放“…”：")));
    const QString head = tr("无法播放“%1”：");
    const QString shownName = metrics.elidedText(name, Qt::ElideRight, room - metrics.horizontalAdvance(head.arg(QString())));
    m_lbName->setStyleSheet(QStringLiteral("color:#ff6b6b;"));
    m_lbName->setText(head.arg(shownName) + QLatin1Char('\n') + cause);
    m_lbName->setToolTip(head.arg(name) + cause);
}

void ZAudioPlayWidget::addPlayListItems(const QStringList &paths)
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    bool whole = true;
    {
        zmsg::post<ZMsg::AudioLoadBegin>(nullptr, false);
        // The overlay goes also when adding throws
        const auto overlayOff = qScopeGuard([] { zmsg::post<ZMsg::AudioLoadEnd>(nullptr, false); });
        const int before = manager->playList().size();
        whole = manager->addAudioFiles(paths);
        const int after = manager->playList().size();
        if (after > before) {
            m_list->clearSelection();
            for (int row = before; row < after; ++row)
                m_list->selectionModel()->select(m_model.index(row, 0), QItemSelectionModel::Select);
            m_list->scrollToBottom();
        }
    }
    if (!whole)
        ZTipDlg::information(this, tr("添加音频"),
                             tr("一次最多添加%1个文件，其余的文件没有添加。").arg(ZAudioPlayManager::kMaxFilesPerAdd),
                             ZFrameDialog::Ok);
}

void ZAudioPlayWidget::updateListPlayingIndex()
{
    const int playing = ZAudioPlayManager::instance()->playingIndex();
    m_model.setModelPlayingIndex(playing);
    ZAudioPlayListModel::resetModel(&m_model);
    if (playing >= 0 && playing < m_model.rowCount()) {
        m_list->setCurrentIndex(m_model.index(playing, 0));
        m_list->scrollTo(m_model.index(playing, 0));
        m_sdPlay->setSliderDown(false);
    }
}

void ZAudioPlayWidget::onListContextMenu(const QPoint &point)
{
    const QPoint global = m_list->mapToGlobal(point);
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        m_emptyMenu->exec(global);
    } else if (selected.size() == 1) {
        switch (ZAudioPlayManager::instance()->audioPlayItem(selected.first().row()).mode) {
        case 0:
            m_modeLoop->setChecked(true);
            break;
        case 1:
            m_modeNext->setChecked(true);
            break;
        case 2:
            m_modeStop->setChecked(true);
            break;
        default:
            break;
        }
        m_oneMenu->exec(global);
    } else {
        m_manyMenu->exec(global);
    }
}

void ZAudioPlayWidget::onListItemDropined(const QStringList &paths)
{
    addPlayListItems(paths);
}

void ZAudioPlayWidget::onListItemOrderChanged(int insertIndex, const QList<int> &rows)
{
    const QList<int> moved = ZAudioPlayManager::instance()->moveItems(insertIndex, rows);
    if (moved.isEmpty())
        return;
    m_list->clearSelection();
    for (int row : moved)
        m_list->selectionModel()->select(m_model.index(row, 0), QItemSelectionModel::Select);
    m_list->scrollTo(m_model.index(moved.first(), 0));
}

void ZAudioPlayWidget::onPlayItemAction()
{
    const QModelIndex index = m_list->currentIndex();
    if (index.isValid())
        onDoubleClicked(index);
}

void ZAudioPlayWidget::onDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString guid = guidAt(index.row());
    run(new AudioItemSelect(guid));
    run(new AudioItemPlayPause(guid, true));
}

void ZAudioPlayWidget::onLocationItemAction()
{
    const QModelIndex index = m_list->currentIndex();
    if (!index.isValid())
        return;
    // The desktop's file manager with the file selected
    revealFile(ZAudioPlayManager::instance()->audioPlayItem(index.row()).path);
}

void ZAudioPlayWidget::onConfigItemAction()
{
    const QModelIndex index = m_list->currentIndex();
    if (!index.isValid())
        return;
    const AudioPlayItem__ entry = ZAudioPlayManager::instance()->audioPlayItem(index.row());
    auto *content = new ZAudioPlayItemSetDlg;
    content->setParam(const_cast<AudioPlayItem__ *>(&entry));
    ZFrameDialog dialog(tr("设置"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), this,
                        false);
    // The entry may have gone while the dialog was open (a command of another host)
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok || ZAudioPlayManager::instance()->positionOf(entry.guid) < 0)
        return;
    AudioPlayItem__ result = entry;
    content->getParam(&result);
    const int mask = result.path == entry.path ? 0x0FFFFFF7 : 0x0FFFFFFF;
    run(new AudioItemBaseSet(result.guid, mask, result));
}

void ZAudioPlayWidget::onConfigItemsAction()
{
    const QStringList chosen = selectedGuids();
    if (chosen.isEmpty())
        return;
    auto *content = new ZAudioPlayItemsSetDlg;
    ZFrameDialog dialog(tr("批量设置"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                        this, false);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return;
    // Rows move while the dialog is open: the entries are found again by GUID, gone ones left out
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    QStringList guids;
    QList<AudioPlayItem__> items;
    for (const QString &guid : chosen) {
        const int row = manager->positionOf(guid);
        if (row < 0)
            continue;
        AudioPlayItem__ item = manager->audioPlayItem(row);
        item.volume = qint32(qMin<quint32>(content->volume(), 100));
        item.mode = content->playMode();
        guids << item.guid;
        items << item;
    }
    if (!guids.isEmpty())
        run(new AudioItemBaseSet(guids, AudioItemBaseSet::Volume | AudioItemBaseSet::Mode, items));
}

void ZAudioPlayWidget::onDeleteItemAction()
{
    const QModelIndex index = m_list->currentIndex();
    if (!index.isValid())
        return;
    const QString guid = guidAt(index.row());
    if (ZTipDlg::question(this, tr("删除"), tr("是否确定删除当前选中的音频文件?"),
                          ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No))
        != ZFrameDialog::Yes)
        return;
    // The question is modal: the entry asked about is found again, not the row
    const int row = ZAudioPlayManager::instance()->positionOf(guid);
    if (row < 0)
        return;
    run(new RemoveAudioItem(guid));
    m_list->setCurrentIndex(m_model.index(qMin(row, m_model.rowCount() - 1), 0));
}

void ZAudioPlayWidget::onDeleteItemsAction()
{
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QStringList chosen = selectedGuids();
    if (ZTipDlg::question(this, tr("删除"), tr("是否确定删除当前选中的音频文件?"),
                          ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No))
        != ZFrameDialog::Yes)
        return;
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    QStringList guids;
    int first = -1;
    for (const QString &guid : chosen) {
        const int row = manager->positionOf(guid);
        if (row < 0)
            continue;
        guids << guid;
        first = first < 0 ? row : qMin(first, row);
    }
    if (guids.isEmpty())
        return;
    run(new RemoveAudioItem(guids));
    m_list->setCurrentIndex(m_model.index(qMin(first, m_model.rowCount() - 1), 0));
}

void ZAudioPlayWidget::onModeItemAction(QAction *action)
{
    const QModelIndex index = m_list->currentIndex();
    if (!index.isValid())
        return;
    AudioPlayItem__ item = ZAudioPlayManager::instance()->audioPlayItem(index.row());
    item.mode = action == m_modeLoop ? 0 : action == m_modeNext ? 1 : 2;
    run(new AudioItemBaseSet(item.guid, AudioItemBaseSet::Mode, item));
}

void ZAudioPlayWidget::onAddItemsAction()
{
    // The program's own file dialog: a folder that is gone is not typed in as a name
    const QString folder = ZFileIniManager::getValue(QStringLiteral("AudioPlayPath")).toString();
    const QStringList files = ZFileDialogs::openFileNames(this, tr("添加音频文件"), folder, fileFilters());
    if (files.isEmpty())
        return;
    ZFileIniManager::setValue(QStringLiteral("AudioPlayPath"), QFileInfo(files.first()).absolutePath());
    addPlayListItems(files);
}

void ZAudioPlayWidget::onResetItemsAction()
{
    run(new AudioResetPlayedState);
}

void ZAudioPlayWidget::onPlayClicked()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const int playing = manager->playingIndex();
    if (manager->playState() == ZAudioPlayer::PlayingState)
        run(new AudioItemPlayPause(guidAt(playing), false));
    else
        run(new AudioItemPlayPause(guidAt(playing < 0 ? 0 : playing), true));
}

void ZAudioPlayWidget::onStopClicked()
{
    const int playing = ZAudioPlayManager::instance()->playingIndex();
    run(new AudioItemStop(playing < 0 ? QString::fromLatin1(kNoEntryGuid) : guidAt(playing)));
}

void ZAudioPlayWidget::onProgressMoved(int value)
{
    const qint64 length = ZAudioPlayManager::instance()->duration();
    if (length > 0)
        m_lbPlaylong->setText(formatPlayTime(qint64(double(qint64(value) * length) / m_sdPlay->maximum())));
}

void ZAudioPlayWidget::onProgressChanged(int value)
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    if (manager->isSeekable()) {
        run(new AudioItemSeek(guidAt(manager->playingIndex()), value));
        return;
    }
    const QSignalBlocker block(m_sdPlay);
    m_sdPlay->setValue(0);
    m_lbPlaylong->setText(QStringLiteral("00:00:00"));
}

void ZAudioPlayWidget::onPlayProgressChanged(int progress)
{
    if (m_sdPlay->isSliderDown())
        return;
    const QSignalBlocker block(m_sdPlay);
    m_sdPlay->setValue(progress);
}

void ZAudioPlayWidget::onPlayPositionChanged(qint64 ms)
{
    if (!m_sdPlay->isSliderDown())
        m_lbPlaylong->setText(formatPlayTime(ms));
}

void ZAudioPlayWidget::onPlayDurationChanged(qint64 ms)
{
    m_lbTimelong->setText(formatPlayTime(ms));
}

void ZAudioPlayWidget::onPlayStateChanged(ZAudioPlayer::State state)
{
    if (state == ZAudioPlayer::UnknownState)
        return;
    const bool playing = state == ZAudioPlayer::PlayingState;
    m_btnPlay->setToolTip(playing ? tr("暂停") : tr("播放"));
    setLook(m_btnPlay,
            playing ? QStringLiteral("btn_bigselxiankakou_zanting_dis_nor_hot_press.png") : QStringLiteral("btn_bofang_dis_nor_hot_press.png"),
            playing ? QStringLiteral("\u2759\u2759") : QStringLiteral("\u25B6"));
    // Playing after a failure: the name stands again in place of the message
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    if (playing && manager->playingIndex() >= 0)
        setPlayingAudioName(manager->audioPlayItem(manager->playingIndex()).name);
}

void ZAudioPlayWidget::onPlayVolumeChanged(int volume)
{
    if (volume == m_sdVol->value())
        return;
    const QSignalBlocker block(m_sdVol);
    m_sdVol->setValue(volume);
}

void ZAudioPlayWidget::onPlayMuteChanged(bool muted)
{
    m_btnVol->setProperty("muted", muted);
    setLook(m_btnVol, muted ? QStringLiteral("btn_yinliangjing_dis_nor_hot_press.png") : QStringLiteral("btn_yinliang_dis_nor_hot_press.png"),
            muted ? QStringLiteral("\u2715") : QStringLiteral("\u266A"));
}

void ZAudioPlayWidget::onPlayListChanged()
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const int playing = manager->playingIndex();
    m_model.setModelDatas(toAudioPlayListItems(manager->playList()));
    m_model.setModelPlayingIndex(playing);
    ZAudioPlayListModel::resetModel(&m_model);
}

void ZAudioPlayWidget::onPlayListItemChanged(int index)
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const QList<AudioPlayItem__> list = manager->playList();
    if (index < 0 || index >= list.size())
        return;
    m_model.setModelData(index, toAudioPlayListItem(list.at(index)));
    m_model.setModelPlayingIndex(manager->playingIndex());
    ZAudioPlayListModel::resetModel(&m_model);
    if (index == manager->playingIndex()) {
        setPlayingAudioMode(list.at(index).mode);
        setPlayingAudioName(list.at(index).name);
    }
    m_list->setCurrentIndex(m_model.index(index, 0));
    m_list->scrollTo(m_model.index(index, 0));
    m_sdPlay->setSliderDown(false);
}

void ZAudioPlayWidget::onPlayingChanged(int index)
{
    ZAudioPlayManager *manager = ZAudioPlayManager::instance();
    const QList<AudioPlayItem__> list = manager->playList();
    if (index >= 0 && index < list.size()) {
        setPlayingAudioName(list.at(index).name);
        setPlayingAudioMode(list.at(index).mode);
    } else {
        setPlayingAudioName(QString());
        setPlayingAudioMode(-1);
        m_lbPlaylong->setText(QStringLiteral("00:00:00"));
        m_lbTimelong->setText(QStringLiteral("00:00:00"));
    }
    updateListPlayingIndex();
}

bool ZAudioPlayWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                onPlayItemAction();
            else if (key == Qt::Key_Delete)
                onDeleteItemsAction();
        } else if (event->type() == QEvent::Show) {
            setFocus(Qt::OtherFocusReason);
        }
    } else if (watched == m_sdPlay) {
        switch (event->type()) {
        case QEvent::Enter: {
            const qint64 away = g_sliderLeft ? tickCount() - g_sliderLeft : 0;
            m_tipTimer->start(away >= 1 && away <= 1000 ? int(away) : 1000);
            break;
        }
        case QEvent::Leave:
            g_sliderLeft = tickCount();
            m_tipVisible = false;
            m_tipTimer->stop();
            QToolTip::hideText();
            break;
        case QEvent::MouseMove:
            if (m_tipVisible && ZAudioPlayManager::instance()->duration() != 0)
                showTip(static_cast<QMouseEvent *>(event)->pos().x());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
