#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QComboBox;
class QLabel;
class QRadioButton;
namespace ZUILIB {
class ZToolButton;
}

// What the save-as dialog hands back; the caller fills the two middle flags.
struct ZV_EXPORT st_AddPrePlanParamStru
{
    QString name;
    bool kvPicture = false;
    bool fromProgram = false;
    bool insert = false;
};

// The name suggestions of the save-as dialog: one column of texts.
class ZV_EXPORT ZAddPrePlanCmbBoxModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ZAddPrePlanCmbBoxModel(QObject *parent = nullptr);

    void setTexts(const QStringList &texts);
    const QStringList &texts() const { return m_texts; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The row's text for the display and edit roles; an empty value elsewhere.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The complete base names of the files, each once, first occurrence first; empty ones left out.
    static QStringList suggestionsFrom(const QStringList &fileNames);

private:
    QStringList m_texts;
};

// Dialog content naming what the current stage is saved as (a pre-plan, a main KV or a
// program): an editable combo of the stage's file names and the "不再提醒" check that stands for
// the setting NoSavePrePlanConfirmationTip. setParam takes a QString*, getParam fills an
// st_AddPrePlanParamStru. GUI thread only.
class ZV_EXPORT ZAddPrePlanDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAddPrePlanDlg(QWidget *parent = nullptr);
    ~ZAddPrePlanDlg() override;

    // Replaces the caption ("预案名称 :", "主KV名称 :" or "节目名称 :").
    void setLabelText(const QString &text);
    // QString in: the proposed name.
    void setParam(void *param) override;
    // st_AddPrePlanParamStru out: the name as typed and the call mode; the flags stay.
    void getParam(void *result) override;
    // Refuses a blank name with the texts of the current group; otherwise writes the check's
    // state to the setting when it differs and accepts.
    bool onOk() override;

    QComboBox *nameBox() const { return m_name; }
    ZUILIB::ZToolButton *notifyCheck() const { return m_notify; }
    ZAddPrePlanCmbBoxModel *suggestions() const { return m_model; }
    QLabel *caption() const { return m_label; }

private:
    QLabel *m_label;
    QComboBox *m_name;
    QRadioButton *m_normal;
    QRadioButton *m_insert;
    ZUILIB::ZToolButton *m_notify;
    ZAddPrePlanCmbBoxModel *m_model;
};
