#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "model/media/zplayproperty.h"
#include "model/show/zprogramfileitembase.h"

class ZTimeEffect;
class ZTimeFileItem;
class ZTimeLineLayer;

// The mirror of one program file item: its cell and the typed offset and length of its property
// page (1501), announced to the cell. Reads and writes the item for the cell. Main thread.
class ZV_EXPORT ZTimeLineFile : public QObject
{
    Q_OBJECT

public:
    ZTimeLineFile(ZTimeLineLayer *layer, ZProgramFileItemBase *file, QObject *parent = nullptr);
    ~ZTimeLineFile() override;

    ZProgramFileItemBase *file() const { return m_file; }
    ZTimeLineLayer *layer() const { return m_layer; }
    void setLayer(ZTimeLineLayer *layer) { m_layer = layer; }
    ZTimeFileItem *cell() const { return m_cell; }
    void setCell(ZTimeFileItem *cell) { m_cell = cell; }
    // The file's key-frame view on its panel; the mirror deletes it when it goes.
    QWidget *effectView() const { return m_effectView; }
    void setEffectView(QWidget *view) { m_effectView = view; }

    void moveToLayer(ZTimeLineLayer *layer);
    // The item's play property, its start and length those of its record.
    ZPlayProperty playProperty() const;
    void setPlayProperty(const ZPlayProperty &property);
    ZDataPack bindData() const;
    QString name() const;
    QPixmap thumbnail() const;
    ZTimeEffect *timeEffect() const;

signals:
    // A typed start on the property page, ms.
    void offsetTyped(int ms);
    // The end a typed length gives, ms.
    void endTyped(int ms);

protected:
    void customEvent(QEvent *event) override;

private:
    QPointer<ZProgramFileItemBase> m_file;
    ZTimeLineLayer *m_layer;
    ZTimeFileItem *m_cell = nullptr;
    QPointer<QWidget> m_effectView;
};
