#include "surfaces/audiopanels/zaudioplayitemsetdlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStandardPaths>

#include "surfaces/externalpanels/comboboxnowheel.h"
#include "model/audio/zaudioplaymanager.h"
#include "surfaces/audiopanels/zaudioplaywidget.h"
#include "base/core/zfileinimanager.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/common/zsystemutils.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const QString kVolumeOn = QStringLiteral(":/audioplay/Resources/audioplay/btn_yinliang_dis_nor_hot_press.png");
const QString kVolumeOff = QStringLiteral(":/audioplay/Resources/audioplay/btn_yinliangjing_dis_nor_hot_press.png");

bool isAudioHotKey(char key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

ComboBoxNoWheel *audioModeBox(QWidget *parent)
{
    auto *box = new ComboBoxNoWheel(parent);
    box->setObjectName(QStringLiteral("cbMode"));
    box->addItems({QObject::tr("循环播放"), QObject::tr("播放完自动下一个"), QObject::tr("播放完停止")});
    box->setCurrentIndex(1);
    return box;
}

} // namespace

ZAudioVolumeRow::ZAudioVolumeRow(QWidget *parent, QGridLayout *grid, int row, int start) : QObject(parent)
{
    grid->addWidget(new QLabel(tr("音量："), parent), row, 0);
    auto *line = new QHBoxLayout;
    btnVol = new ZUILIB::ZToolButton(parent);
    btnVol->setObjectName(QStringLiteral("btnVol"));
    btnVol->setFixedSize(18, 18);
    btnVol->setCheckable(true);
    btnVol->setChecked(true);
    btnVol->setToolTip(tr("静音/恢复"));
    ZUILIB::setButtonImageFile(btnVol, kVolumeOn);
    sdVol = new ZSlider(Qt::Horizontal, parent);
    sdVol->setObjectName(QStringLiteral("sdVol"));
    sdVol->setRange(0, 100);
    sdVol->setMinimumWidth(88);
    sdVol->setValue(start);
    leVol = new QLineEdit(QString::number(start), parent);
    leVol->setObjectName(QStringLiteral("leVol"));
    leVol->setMaxLength(3);
    leVol->setMaximumWidth(64);
    leVol->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^([1-9]?\\d|100)$")), leVol));
    line->addWidget(btnVol);
    line->addWidget(sdVol, 1);
    line->addWidget(leVol);
    grid->addLayout(line, row, 1, 1, 3);
    connect(btnVol, &QAbstractButton::toggled, this, [this](bool checked) {
        ZUILIB::setButtonImageFile(btnVol, checked ? kVolumeOn : kVolumeOff);
        const QSignalBlocker block(leVol);
        leVol->setText(QString::number(checked ? sdVol->value() : 0));
    });
    connect(sdVol, &QSlider::valueChanged, this, [this](int value) {
        leVol->setText(QString::number(value));
        btnVol->setChecked(value != 0);
    });
    connect(leVol, &QLineEdit::textChanged, this, [this](const QString &text) {
        const uint value = text.toUInt();
        btnVol->setChecked(value != 0);
        sdVol->setValue(int(value));
    });
}

quint32 ZAudioVolumeRow::volume() const
{
    bool ok = false;
    const uint value = leVol->text().toUInt(&ok);
    return ok ? value : 0;
}

void ZAudioVolumeRow::setVolume(quint32 volume)
{
    leVol->setText(QString::number(volume));
}

ZAudioPlayItemSetDlg::ZAudioPlayItemSetDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZAudioPlayItemSetDlg"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setVerticalSpacing(15);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(tr("文件位置："), this), 0, 0);
    m_lePath = new QLineEdit(this);
    m_lePath->setObjectName(QStringLiteral("lePath"));
    m_lePath->setReadOnly(true);
    grid->addWidget(m_lePath, 0, 1);
    auto *select = new QPushButton(tr("选择"), this);
    select->setObjectName(QStringLiteral("btnSelect"));
    select->setFixedSize(72, 22);
    auto *open = new QPushButton(tr("打开"), this);
    open->setObjectName(QStringLiteral("btnOpen"));
    open->setFixedSize(72, 22);
    grid->addWidget(select, 0, 2);
    grid->addWidget(open, 0, 3);
    grid->addWidget(new QLabel(tr("快捷键："), this), 1, 0);
    m_leShortCut = new QLineEdit(this);
    m_leShortCut->setObjectName(QStringLiteral("leShortCut"));
    m_leShortCut->setMaxLength(1);
    m_leShortCut->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^([0-9]|[A-Z])$")), m_leShortCut));
    grid->addWidget(m_leShortCut, 1, 1);
    auto *hint = new QLabel(QStringLiteral("0~9， A~Z"), this);
    hint->setStyleSheet(QStringLiteral("color:#999999;"));
    grid->addWidget(hint, 1, 2, 1, 2);
    m_volume = new ZAudioVolumeRow(this, grid, 2, 50);
    grid->addWidget(new QLabel(tr("播放模式："), this), 3, 0);
    m_cbMode = audioModeBox(this);
    grid->addWidget(m_cbMode, 3, 1, 1, 3);
    m_leShortCut->installEventFilter(this);
    connect(select, &QPushButton::clicked, this, &ZAudioPlayItemSetDlg::on_btnSelect_clicked);
    connect(open, &QPushButton::clicked, this, &ZAudioPlayItemSetDlg::on_btnOpen_clicked);
}

void ZAudioPlayItemSetDlg::setParam(void *param)
{
    const auto *item = static_cast<const AudioPlayItem__ *>(param);
    if (!item)
        return;
    m_lePath->setText(item->path);
    m_volume->setVolume(quint32(qMax(0, item->volume)));
    m_cbMode->setCurrentIndex(item->mode);
    const char key = char(item->shortCut.unicode() & 0xFF);
    if (isAudioHotKey(key)) {
        m_ownKey = key;
        m_leShortCut->setText(QString(QLatin1Char(key)));
    }
}

void ZAudioPlayItemSetDlg::getParam(void *result)
{
    auto *item = static_cast<AudioPlayItem__ *>(result);
    if (!item)
        return;
    item->path = m_lePath->text();
    item->volume = qint32(m_volume->volume());
    item->mode = m_cbMode->currentIndex();
    item->shortCut = QChar(QLatin1Char(shortCut()));
}

char ZAudioPlayItemSetDlg::shortCut() const
{
    const QString text = m_leShortCut->text();
    const char key = text.isEmpty() ? 0 : text.at(0).toLatin1();
    return isAudioHotKey(key) ? key : 0;
}

bool ZAudioPlayItemSetDlg::onOk()
{
    const char key = shortCut();
    if (key != 0 && key != m_ownKey && ZAudioPlayManager::instance()->isShortCutUsed(key)) {
        ZTipDlg::warning(this, tr("提示"), tr("快捷键已被占用，请重新指定！"), ZFrameDialog::Ok);
        return false;
    }
    return true;
}

bool ZAudioPlayItemSetDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_leShortCut) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            if (text.size() == 1 && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z')) {
                QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper());
                QCoreApplication::sendEvent(m_leShortCut, &upper);
                return true;
            }
        } else if (event->type() == QEvent::InputMethod) {
            auto *input = static_cast<QInputMethodEvent *>(event);
            const QString text = input->commitString();
            if (text.size() == 1 && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z')) {
                const QString upper = text.toUpper();
                QKeyEvent press(QEvent::KeyPress, upper.at(0).unicode(), Qt::NoModifier, upper);
                QCoreApplication::sendEvent(m_leShortCut, &press);
                return true;
            }
        }
    }
    return ZDialogContentBase::eventFilter(watched, event);
}

QString ZAudioPlayItemSetDlg::fileFilters()
{
    return ZAudioPlayWidget::fileFilters();
}

void ZAudioPlayItemSetDlg::on_btnSelect_clicked()
{
    QString folder = ZFileIniManager::getValue(QStringLiteral("AudioPlayPath")).toString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString file = QFileDialog::getOpenFileName(this, tr("添加音频文件"), folder, fileFilters());
    if (file.isEmpty())
        return;
    m_lePath->setText(file);
    m_lePath->setCursorPosition(file.size());
    ZFileIniManager::setValue(QStringLiteral("AudioPlayPath"), QFileInfo(file).absolutePath());
}

void ZAudioPlayItemSetDlg::on_btnOpen_clicked()
{
    // The desktop's file manager with the file selected
    revealFile(m_lePath->text());
}

ZAudioPlayItemsSetDlg::ZAudioPlayItemsSetDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZAudioPlayItemsSetDlg"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setVerticalSpacing(15);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setColumnStretch(1, 1);
    m_volume = new ZAudioVolumeRow(this, grid, 0, 100);
    grid->addWidget(new QLabel(tr("播放模式："), this), 1, 0);
    m_cbMode = audioModeBox(this);
    grid->addWidget(m_cbMode, 1, 1, 1, 3);
}

quint32 ZAudioPlayItemsSetDlg::volume() const
{
    return m_volume->volume();
}

int ZAudioPlayItemsSetDlg::playMode() const
{
    return m_cbMode->currentIndex();
}
