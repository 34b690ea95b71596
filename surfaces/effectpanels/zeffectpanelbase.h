#pragma once

#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"
#include "model/effects/zrendereffectobj.h"

class QLabel;
class ZEffectPanelBody;
#include "model/show/zprogramfileitembase.h"
namespace ZUILIB {
class ZToolButton;
}

// The header row of one effect on the file property page (fold, name, restore, delete, enable,
// timeline edit) with the type's parameter editor below it. Every action is a call on the bound
// file item, which runs the command; unbound, the buttons only emit their signals. Main thread.
class ZV_EXPORT ZEffectPanelBase : public QWidget
{
    Q_OBJECT

public:
    ZEffectPanelBase(int type, QWidget *parent = nullptr);

    int type() const { return m_type; }
    ZEffectPanelBody *body() const { return m_body; }
    // Only stores the pointer (null unbinds).
    void setFileItem(ZProgramFileItemBase *file);
    ZProgramFileItemBase *fileItem() const { return m_file; }
    void setEffectName(const QString &name);
    // The type's display name, then the list to the body's loadParams.
    void setParams(const RenderEffectParams &params);
    void setEnableChecked(bool on);
    void setLineEditChecked(bool on);
    // True unchecks the fold button; false checks it and disables fold and restore.
    void setHasParams(bool has);
    // Checks the fold button and hides the body, when there is one.
    void collapseBody();

    ZUILIB::ZToolButton *foldButton() const { return m_fold; }
    ZUILIB::ZToolButton *restoreButton() const { return m_restore; }
    ZUILIB::ZToolButton *deleteButton() const { return m_delete; }
    ZUILIB::ZToolButton *enableBox() const { return m_enable; }
    ZUILIB::ZToolButton *timeEditButton() const { return m_timeEdit; }
    QLabel *nameLabel() const { return m_name; }

signals:
    void restoreClicked();
    void deleteClicked();
    void enbaledChanged(bool on);

private:
    void onRestore();
    void onDelete();
    void onEnable();
    void onFold();
    void onTimeEdit();
    void onParamChanged();

    ZUILIB::ZToolButton *m_fold = nullptr;
    QLabel *m_name = nullptr;
    ZUILIB::ZToolButton *m_restore = nullptr;
    ZUILIB::ZToolButton *m_delete = nullptr;
    ZUILIB::ZToolButton *m_enable = nullptr;
    ZUILIB::ZToolButton *m_timeEdit = nullptr;
    ZEffectPanelBody *m_body = nullptr;
    int m_type = 0;
    QPointer<ZProgramFileItemBase> m_file;
};
