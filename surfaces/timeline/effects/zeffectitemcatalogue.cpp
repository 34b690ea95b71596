#include "surfaces/timeline/effects/zeffectitemcatalogue.h"
#include "surfaces/timeline/zsurfacestimelineinit.h"

#include <QLineF>
#include <QMutex>

#include "surfaces/timeline/effects/zeffectitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"

namespace {

using Params = QVector<float>;

// How a start value comes from the render effect's parameters.
struct Rule
{
    enum Kind { Scale, Offset200, Frequency, Inverse, Plain };
    int param = 0;
    Kind kind = Scale;
    float factor = 1;
};

struct Row
{
    _Attribute attribute;
    Rule rule;
};

struct Kind
{
    int id;
    QString name;
    QVector<Row> rows;
};

_Attribute attr(const char *name, const char *format, int bounds, double min, double max, bool integer)
{
    return _Attribute{QString::fromUtf8(name), QString::fromUtf8(format), bounds, min, max, integer};
}

Row row(const char *name, const char *format, double min, double max, bool integer, int param,
        Rule::Kind kind = Rule::Scale, float factor = 100, int bounds = 3)
{
    return Row{attr(name, format, bounds, min, max, integer), Rule{param, kind, factor}};
}

const bool I = true;
const bool D = false;

QVector<Kind> buildKinds()
{
    QVector<Kind> kinds;
    const auto add = [&kinds](int id, const char *name, QVector<Row> rows) {
        kinds.append(Kind{id, QString::fromUtf8(name), rows});
    };
    add(0, "位置", {row("X", "%1", 0, 1000, I, 0, Rule::Plain, 1, 0), row("Y", "%1", 0, 1000, I, 0, Rule::Plain, 1, 0)});
    add(1, "大小", {row("W", "%1px", 1, 1000, I, 0, Rule::Plain, 1, 1), row("H", "%1px", 1, 1000, I, 0, Rule::Plain, 1, 1)});
    add(2, "旋转", {row("旋转", "%1°", 0, 360, I, 0, Rule::Plain, 1, 1)});
    add(3, "音量", {row("音量", "%1%", 0, 100, I, 0, Rule::Plain, 1)});
    add(4, "裁剪", {row("上", "%1%", 0, 100, I, 1), row("下", "%1%", 0, 100, I, 2), row("左", "%1%", 0, 100, I, 3),
                  row("右", "%1%", 0, 100, I, 4)});
    add(5, "色度调整", {row("亮度", "%1", -100, 100, I, 1, Rule::Offset200), row("饱和度", "%1", -100, 100, I, 2, Rule::Offset200),
                    row("对比度", "%1", -100, 100, I, 3, Rule::Offset200)});
    add(6, "透明度", {row("透明度", "%1%", 0, 100, I, 0, Rule::Plain, 1)});
    add(7, "羽化", {row("羽化", "%1", 0, 100, I, 0)});
    add(8, "边框", {row("宽度", "%1", 0, 40, D, 0), row("红", "%1", 0, 255, I, 1, Rule::Scale, 255),
                  row("绿", "%1", 0, 255, I, 2, Rule::Scale, 255), row("蓝", "%1", 0, 255, I, 3, Rule::Scale, 255),
                  row("透明度", "%1", 0, 100, I, 4)});
    add(9, "闪屏", {row("红", "%1", 0, 255, I, 0, Rule::Scale, 255), row("绿", "%1", 0, 255, I, 1, Rule::Scale, 255),
                  row("蓝", "%1", 0, 255, I, 2, Rule::Scale, 255), row("频率", "%1", 0, 100, I, 3, Rule::Plain),
                  row("持续", "%1", 0, 100, I, 4, Rule::Plain), row("渐变", "%2", 0, 50, I, 5, Rule::Plain)});
    add(10, "抖动", {row("频率", "%1", 0, 50, I, 0, Rule::Frequency), row("X偏移", "%2", 0, 100, I, 1),
                   row("Y偏移", "%2", 0, 100, I, 2)});
    add(11, "自动缩放", {row("频率", "%1", 0, 50, I, 0, Rule::Frequency), row("倍数", "%1", 0, 1, D, 1, Rule::Plain)});
    add(12, "抠像", {row("红", "%1", 0, 255, I, 0, Rule::Scale, 255), row("绿", "%1", 0, 255, I, 1, Rule::Scale, 255),
                   row("蓝", "%1", 0, 255, I, 2, Rule::Scale, 255), row("容差", "%1", 0, 1, D, 3, Rule::Plain)});
    add(13, "RGB校色", {row("红", "%1", -100, 100, I, 0), row("绿", "%1", -100, 100, I, 1), row("蓝", "%1", -100, 100, I, 2)});
    add(14, "万花筒", {row("中心点X", "%2", 0, 100, I, 0), row("中心点Y", "%2", 0, 100, I, 1),
                    row("段角度", "%1°", 0, 360, I, 2, Rule::Plain), row("偏移角度", "%1°", 0, 360, I, 3, Rule::Plain)});
    add(15, "鱼眼", {row("中心点X", "%2", 0, 100, I, 0), row("中心点Y", "%2", 0, 100, I, 1), row("半径", "%1", 0, 50, I, 3),
                   row("数量", "%1", 0, 5, D, 2, Rule::Plain)});
    add(16, "旋涡", {row("中心点X", "%2", 0, 100, I, 0), row("中心点Y", "%2", 0, 100, I, 1), row("半径", "%1", 0, 50, I, 2),
                   row("角度", "%1°", 0, 360, I, 3, Rule::Plain, 1, 0)});
    add(17, "马赛克", {row("X", "%1", 0, 100, I, 1), row("Y", "%1", 0, 100, I, 0), row("宽", "%1", 0, 100, I, 2),
                    row("高", "%1", 0, 100, I, 3), row("水平块数", "%1", 0, 200, I, 4, Rule::Inverse),
                    row("垂直块数", "%1", 0, 200, I, 5, Rule::Inverse)});
    add(18, "放大", {row("中心点X", "%2", 0, 100, I, 2), row("中心点Y", "%2", 0, 100, I, 3), row("半径", "%1", 0, 50, I, 0),
                   row("倍数", "%1", 0, 6, D, 1, Rule::Plain), row("羽化", "%1", 0, 100, I, 4, Rule::Scale, 2000)});
    add(19, "偏移", {row("X偏移", "%2", 0, 100, I, 0), row("Y偏移", "%2", 0, 100, I, 1), row("融合", "%1", 0, 100, I, 2)});
    add(20, "模糊", {row("程度", "%1", 0, 100, I, 0, Rule::Scale, 10)});
    add(21, "缩放模糊", {row("中心点X", "%2", 0, 100, I, 0), row("中心点Y", "%2", 0, 100, I, 1), row("程度", "%1", 0, 100, I, 2)});
    add(22, "旋转模糊", {row("中心点X", "%2", 0, 100, I, 0), row("中心点Y", "%2", 0, 100, I, 1), row("程度", "%1", 0, 100, I, 2)});
    add(23, "阴影", {row("红", "%1", 0, 255, I, 0, Rule::Scale, 255), row("绿", "%1", 0, 255, I, 1, Rule::Scale, 255),
                   row("蓝", "%1", 0, 255, I, 2, Rule::Scale, 255), row("透明度", "%1", 0, 100, I, 3),
                   row("大小", "%1", 0, 2, D, 4, Rule::Plain), row("虚化值", "%1", 0, 100, I, 5, Rule::Plain),
                   row("旋转角度", "%1", 0, 359, I, 6, Rule::Plain), row("距离", "%1", 0, 200, I, 7, Rule::Plain)});
    QVector<Row> senior;
    const char *const regions[] = {"中心点", "左上角", "右上角", "左下角", "右下点"};
    const char *const patterns[] = {"%1-红", "%1-绿", "%1-蓝"};
    int param = 0;
    for (const char *region : regions) {
        for (const char *pattern : patterns) {
            Row r = row("", "%1", 0, 100, I, param++);
            r.attribute.name = QString::fromUtf8(pattern).arg(QString::fromUtf8(region));
            senior.append(r);
        }
    }
    kinds.append(Kind{24, QString::fromUtf8("高级RGB校色"), senior});
    add(25, "跑马灯", {row("灯带长度", "%1", 0, 1000, I, 4, Rule::Plain), row("灯带宽度", "%1", 0, 500, I, 1, Rule::Plain),
                    row("速度", "%1", 0, 100, I, 0, Rule::Plain)});
    return kinds;
}

const QVector<Kind> &kinds()
{
    static const QVector<Kind> table = buildKinds();
    return table;
}

float ruleValue(const Rule &rule, const Params &p)
{
    const float v = p.value(rule.param);
    switch (rule.kind) {
    case Rule::Scale:
        return v * rule.factor;
    case Rule::Offset200:
        return v * 200.0f - 100.0f;
    case Rule::Frequency:
        return (5500.0f - v) / 100.0f;
    case Rule::Inverse:
        // A zero block size starts at 0 instead of dividing by zero
        return v == 0.0f ? 0.0f : 1.0f / v;
    case Rule::Plain:
        return v;
    }
    return v;
}

QVector<double> placementValues(int id, ZProgramFileItemBase *file)
{
    ZRenderRectBase *rect = file ? file->getRenderRectAt(0) : nullptr;
    switch (id) {
    case 0: {
        if (!rect)
            return {0, 0};
        const PointRect &r = rect->dstRect();
        return {(r.pt[0].x + r.pt[3].x) / 2, (r.pt[0].y + r.pt[3].y) / 2};
    }
    case 1: {
        if (!rect)
            return {0, 0};
        const PointRect &r = rect->dstRect();
        const float w = float(QLineF(r.pt[0].x, r.pt[0].y, r.pt[1].x, r.pt[1].y).length());
        const float h = float(QLineF(r.pt[1].x, r.pt[1].y, r.pt[3].x, r.pt[3].y).length());
        return {w, h};
    }
    case 2:
        return {rect ? double(rect->angle()) : 0.0};
    case 3:
        return {file ? double(file->volume()) : 0.0};
    case 6:
        return {file ? double(float(file->videoProperty().alpha) * 100.0f) : 0.0};
    default:
        return {};
    }
}

QVector<double> startValues(const Kind &kind, ZProgramFileItemBase *file)
{
    if (kind.id <= 3 || kind.id == 6)
        return placementValues(kind.id, file);
    const int type = renderEffectTypeOf(kind.id);
    RenderEffectParams params;
    if (file && type != 0)
        file->effectParamsOf(type, params);
    if (params.isEmpty())
        return QVector<double>(kind.rows.size(), 0.0);
    Params p;
    for (const RenderEffectParam &param : params)
        p.append(param.value.toFloat());
    QVector<double> values;
    for (const Row &r : kind.rows)
        values.append(double(ruleValue(r.rule, p)));
    return values;
}

QVector<_Attribute> attributesOf(const Kind &kind)
{
    QVector<_Attribute> list;
    for (const Row &r : kind.rows)
        list.append(r.attribute);
    return list;
}

} // namespace

void registerTimeEffectKinds()
{
    // Registers every kind at start-up.
    for (const Kind &kind : kinds()) {
        const int index = int(&kind - kinds().constData());
        _Definition definition;
        definition.creator = [index](ZProgramFileItemBase *file) {
            const Kind &k = kinds().at(index);
            return new ZEffectItem(k.id, k.name, file);
        };
        definition.defaultValues = [index](ZProgramFileItemBase *file) { return startValues(kinds().at(index), file); };
        auto attributes = QSharedPointer<QVector<_Attribute>>::create(attributesOf(kind));
        definition.attributes = [attributes]() -> const QVector<_Attribute> & { return *attributes; };
        effectItemCatalogue().insert(kind.id, definition);
    }
}

QMap<int, _Definition> &effectItemCatalogue()
{
    static QMap<int, _Definition> catalogue;
    return catalogue;
}

int renderEffectTypeOf(int id)
{
    // 0 in the map means "no time effect", never the position kind
    if (id <= 0)
        return 0;
    for (auto it = g_EffectTimeLineMap.constBegin(); it != g_EffectTimeLineMap.constEnd(); ++it) {
        if (it.value() == id)
            return it.key();
    }
    return 0;
}

QString effectItemName(int id)
{
    for (const Kind &kind : kinds()) {
        if (kind.id == id)
            return kind.name;
    }
    return QString();
}

ZEffectItem *createEffectItem(int id, ZProgramFileItemBase *file)
{
    const auto it = effectItemCatalogue().constFind(id);
    if (it == effectItemCatalogue().constEnd())
        return nullptr;
    return createEffectItemWithValues(id, file, it->defaultValues(file));
}

ZEffectItem *createEffectItemWithValues(int id, ZProgramFileItemBase *file, QVector<double> values)
{
    const auto it = effectItemCatalogue().constFind(id);
    if (it == effectItemCatalogue().constEnd())
        return nullptr;
    const QVector<_Attribute> attributes = it->attributes();
    if (values.isEmpty())
        values = QVector<double>(attributes.size(), 0.0);
    ZEffectItem *item = it->creator(file);
    item->setup(attributes, values);
    return item;
}
