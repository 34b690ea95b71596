#pragma once

#include <QMap>
#include <QPointer>
#include <QScrollArea>

#include "zglobal.h"

class QVBoxLayout;
class ZEffectPanelBase;
class ZProgramFileItemBase;

// The effect part of the file property page: one header panel per effect type of the selected
// program file item, made on first need and kept. It follows the selection (message 1003) and the
// applied effect commands (1295 added, 1296 removed, 1297 changed, 1298 file added). Main thread.
class ZV_EXPORT ZProgramFileArgPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit ZProgramFileArgPage(QWidget *parent = nullptr);
    ~ZProgramFileArgPage() override;

    ZProgramFileItemBase *fileItem() const { return m_file; }
    // The type's header panel, null when none was made.
    ZEffectPanelBase *panelOf(int type) const { return m_panels.value(type, nullptr); }
    // Shows the file item's effects (null: none).
    void setFileItem(ZProgramFileItemBase *file);

protected:
    void customEvent(QEvent *event) override;

private:
    ZEffectPanelBase *panelFor(int type);
    // Binds, shows and reloads the type's panel from the shown file item's effect.
    void showEffect(int type);
    void reloadEffect(ZEffectPanelBase *panel);

    QPointer<ZProgramFileItemBase> m_file;
    QMap<int, ZEffectPanelBase *> m_panels;
    QVBoxLayout *m_column = nullptr;
};
