#include "surfaces/dialogs/settings/zglobalsettingnewdlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

#include "surfaces/dialogs/settings/zbackupsetting.h"
#include "surfaces/shell/widgets/zglobalaudioset.h"
#include "surfaces/dialogs/settings/zglobalconnectsetting.h"
#include "surfaces/dialogs/settings/zglobaldmxset.h"
#include "surfaces/dialogs/settings/zglobalmidiset.h"
#include "surfaces/dialogs/settings/zglobalofficeset.h"
#include "surfaces/dialogs/settings/zglobaloscset.h"
#include "surfaces/dialogs/settings/zglobalprogramset.h"
#include "surfaces/dialogs/settings/zglobalsetdecodeset.h"
#include "surfaces/dialogs/settings/zglobalsetgeneralsetpage.h"
#include "base/toolkit/dialogs/ztipdlg.h"

ZGlobalSettingNewDlg::ZGlobalSettingNewDlg()
    : m_list(new QListWidget(this))
    , m_stack(new QStackedWidget(this))
    , m_general(new ZGlobalSetGeneralSetPage(m_stack))
    , m_decode(new ZGlobalSetDecodeSet(m_stack))
    , m_connect(new ZGlobalConnectSetting(m_stack))
    , m_backup(new ZBackupSetting(m_stack))
    , m_audio(new ZGlobalAudioSet(m_stack))
    , m_office(new ZGlobalOfficeSet(m_stack))
    , m_program(new ZGlobalProgramSet(m_stack))
    , m_midi(new ZGlobalMidiSet(m_stack))
    , m_dmx(new ZGlobalDmxSet(m_stack))
    , m_osc(new ZGlobalOscSet(m_stack))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_list->setFixedWidth(160);
    // The rows are as wide as the pane inside its frame: no scroll bar under them
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rowWidth = 160 - 2 * m_list->frameWidth();
    row->addWidget(m_list);
    row->addWidget(m_stack, 1);
    const QStringList rows{tr("常规设置"),    tr("编/解码"),     tr("连接设置"), tr("自动备份"),
                           tr("音频设置"),    tr("Office设置"), tr("程序设置"), QStringLiteral("MIDI"),
                           QStringLiteral("DMX"), QStringLiteral("OSC")};
    QWidget *const pages[] = {m_general, m_decode, m_connect, m_backup, m_audio,
                              m_office,  m_program, m_midi, m_dmx, m_osc};
    for (int i = 0; i < rows.size(); ++i) {
        auto *item = new QListWidgetItem(rows.at(i), m_list);
        item->setSizeHint(QSize(rowWidth, 30));
        m_stack->addWidget(pages[i]);
    }
    m_list->setCurrentRow(0);
    m_stack->setCurrentIndex(0);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &ZGlobalSettingNewDlg::onSelectPageChanged);
    setFixedSize(836, 528);
}

void ZGlobalSettingNewDlg::setCurPage(int page)
{
    m_list->setCurrentRow(page);
}

int ZGlobalSettingNewDlg::curPage() const
{
    return m_stack->currentIndex();
}

void ZGlobalSettingNewDlg::onSelectPageChanged()
{
    const int row = m_list->currentRow();
    m_list->setCurrentRow(row);
    m_stack->setCurrentIndex(row);
}

bool ZGlobalSettingNewDlg::onOk()
{
    QLineEdit *box = nullptr;
    const QString problem = m_connect->inputProblem(&box);
    if (problem.isEmpty())
        return true;
    setCurPage(2);
    if (box)
        box->setFocus();
    ZTipDlg::warning(this, tr("连接设置"), problem, ZFrameDialog::Ok);
    return false;
}

void ZGlobalSettingNewDlg::getParam(void *result)
{
    auto *settings = static_cast<QVariantMap *>(result);
    if (!settings)
        return;
    // The pages' order, not the rows': general, decoding, backup, connection, audio, Office,
    // program, MIDI, DMX, OSC
    m_general->getChangedSettings(*settings);
    m_decode->getChangedSettings(*settings);
    m_backup->getParam(settings);
    m_connect->getChangedSettings(*settings);
    m_audio->getChangedSettings(*settings);
    m_office->getChangedSettings(*settings);
    m_program->getChangedSettings(*settings);
    m_midi->getChangedSettings(*settings);
    m_dmx->getChangedSettings(*settings);
    m_osc->getChangedSettings(*settings);
}
