#pragma once

#include <QMap>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"
#include "model/effects/zrendereffectobj.h"

class ZEffectPanelBase;
class ZProgramFileItemBase;

// The parameter editor of one effect type, shown under its header panel. It changes nothing
// itself: a control's change goes into its list and is announced with paramChanged, and the
// header panel hands the list to its file item. Main thread.
class ZV_EXPORT ZEffectPanelBody : public QWidget
{
    Q_OBJECT

public:
    explicit ZEffectPanelBody(QWidget *parent = nullptr);

    // Shows the parameters and keeps a copy; the base only keeps the copy.
    virtual void loadParams(const RenderEffectParams &params);
    virtual RenderEffectParams paramsOf() const { return m_params; }
    // Asks for the effect's defaults; the base does nothing.
    virtual void restoreDefaults() {}

    // The header panel this body sits in, and the file item it is bound to (null when none).
    ZEffectPanelBase *headerPanel() const;
    ZProgramFileItemBase *fileItem() const;

public slots:
    virtual void onParamValueChanged(const QString &name, const QVariant &value);

signals:
    void paramChanged();

protected:
    RenderEffectParams m_params;
};

using EffectPanelBodyCreator = std::function<ZEffectPanelBody *()>;
// Effect type -> creator of its body (no parent). Filled by initSurfacesEffectPanels at start-up.
ZV_EXPORT QMap<int, EffectPanelBodyCreator> &effectPanelBodyCreators();
#define g_EffectPanelBodyCreators (effectPanelBodyCreators())
// Stores the creator under the type, replacing an earlier one; returns true.
ZV_EXPORT bool registerEffectPanelBody(int type, const EffectPanelBodyCreator &creator);
