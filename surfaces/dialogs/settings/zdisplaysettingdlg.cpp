#include "surfaces/dialogs/settings/zdisplaysettingdlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>

#include "surfaces/dialogs/settings/zdisplayprogramset.h"
#include "surfaces/shell/widgets/zglobalaudioset.h"

ZDisplaySettingDlg::ZDisplaySettingDlg(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_list(new QListWidget(this))
    , m_stack(new QStackedWidget(this))
    , m_program(new ZDisplayProgramSet(m_stack))
    , m_audio(new ZGlobalAudioSet(m_stack))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_list->setFixedWidth(160);
    // The rows are as wide as the pane inside its frame: no scroll bar under them
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int rowWidth = 160 - 2 * m_list->frameWidth();
    row->addWidget(m_list);
    row->addWidget(m_stack, 1);
    const QString rows[] = {tr("程序设置"), tr("音频设置")};
    QWidget *const pages[] = {m_program, m_audio};
    for (int i = 0; i < 2; ++i) {
        auto *item = new QListWidgetItem(rows[i], m_list);
        item->setSizeHint(QSize(rowWidth, 30));
        m_stack->addWidget(pages[i]);
    }
    m_list->setCurrentRow(0);
    m_stack->setCurrentIndex(0);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &ZDisplaySettingDlg::onSelectPageChanged);
    setFixedSize(851, 511);
}

ZDisplaySettingDlg::~ZDisplaySettingDlg() = default;

void ZDisplaySettingDlg::setCurPage(int page)
{
    m_list->setCurrentRow(page);
}

void ZDisplaySettingDlg::onSelectPageChanged()
{
    const int row = m_list->currentRow();
    m_list->setCurrentRow(row);
    m_stack->setCurrentIndex(row);
}

void ZDisplaySettingDlg::getParam(void *result)
{
    auto *settings = static_cast<QVariantMap *>(result);
    if (!settings)
        return;
    m_program->getChangedSettings(*settings);
    m_audio->getChangedSettings(*settings);
}
