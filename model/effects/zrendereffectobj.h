#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>
#include <QVariant>
#include <tuple>

#include "base/core/zbinder.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

class IZorvaneEffectInstance;
class ZRenderRectBase;
struct st_CoverMaskStru;

// Render effect types the application names itself; the catalogue may list others.
enum E_RenderEffectType : int {
    RET_Matte = 1,
    RET_Cover = 2,
    RET_Mirror = 3,
    RET_Mosaic = 9,
    RET_Border = 10,
    RET_Fisheye = 11,
    RET_Swirl = 12,
    RET_Kaleidoscope = 13,
    RET_AdjustRGB = 14,
    RET_Magnify = 15,
    RET_BlurZoom = 16,
    RET_BlurRadial = 17,
    RET_Blur = 18,
    RET_ScreenBlink = 19,
    RET_Wave = 20,
    RET_ScaleShake = 21,
    RET_Offset = 23,
    RET_Feather = 24,
    RET_HSLA = 25,
    RET_Clip = 26,
    RET_Shadow = 27,
    RET_Marquee = 28,
    RET_SeniorRGB = 29,
    RET_ColorFilter = 30,
    RET_LoopScroll = 31,
    RET_ScrollText = 32,
};

// One named parameter of a render effect: its name (pack key and shader name), the engine's type
// code (0 float, 1 boolean, 2 integer, 3 texture, 5 colour) and its value.
struct RenderEffectParam
{
    QString name;
    int32_t type = 0;
    QVariant value;

    RenderEffectParam() = default;
    // The type code follows the value: boolean 1, integer 2, anything else 0.
    RenderEffectParam(const QString &n, const QVariant &v);
    RenderEffectParam(const QString &n, int32_t t, const QVariant &v) : name(n), type(t), value(v) {}
    bool operator==(const RenderEffectParam &other) const
    {
        return name == other.name && type == other.type && value == other.value;
    }
};
using RenderEffectParams = QList<RenderEffectParam>;

// One catalogue row: type, thumbnail path, display name, engine effect name, default parameters.
using EffectCatalogueEntry = std::tuple<int, QString, QString, QString, RenderEffectParams>;

// The effects offered, filled by the launcher before the library first reads it; readers take the
// first row of a type. Empty at start-up. Main thread.
ZV_EXPORT extern QList<EffectCatalogueEntry> g_EffectStringList;
// Effect type -> id of its timeline effect; absent or 0: none. Filled by the launcher.
ZV_EXPORT extern QMap<int, int> g_EffectTimeLineMap;

// A render effect shown on one render rectangle: owns its engine effect instance, keeps the typed
// parameter list and the flags, and binds them to the keys of its "effect" pack. Created, bound
// and destroyed on the main thread; the parameter list is read and written under its lock.
class ZV_EXPORT ZRenderEffectObj : public QObject
{
    Q_OBJECT

public:
    // Keeps the row's type, engine name and parameters; makes an engine instance when the engine runs.
    explicit ZRenderEffectObj(const EffectCatalogueEntry &entry);
    // An effect of a catalogue type: engine name and defaults from the catalogue.
    explicit ZRenderEffectObj(int type);
    // Takes its pack out of its parent ("Effects") and gives the engine instance back.
    ~ZRenderEffectObj() override;
    ZRenderEffectObj(const ZRenderEffectObj &) = delete;
    ZRenderEffectObj &operator=(const ZRenderEffectObj &) = delete;

    // Names the pack "effect" and attaches the bindings: its values flow into the object (not to
    // the engine), then the pack reads and writes the object.
    virtual void bind(ZDataPack pack);
    ZDataPack bindData() const { return m_binder.pack(); }
    // Binds "name", "type", "enable" and every parameter (the cover's "coverImage" to the owning
    // file item's mask text) and resets the parameters to the catalogue defaults. Nothing for a
    // type the catalogue does not list.
    void bindRenderRect(ZRenderRectBase *rect);
    ZBinder &binder() { return m_binder; }
    IZorvaneEffectInstance *effCore() const { return m_core; }

    // "effect" pack with "type", "enable" true and one key per parameter.
    static ZDataPack getDataPackByParamPackage(int type, RenderEffectParams params);

    bool getEffectEnabled() const { return m_enabled; }
    void setEffectEnabled(bool enabled) { m_enabled = enabled; }
    bool getEffectLineEdit() const { return m_lineEdit; }
    void setEffectLineEdit(bool lineEdit) { m_lineEdit = lineEdit; }

    // The first own parameter of the name; a miss gives a fresh shared fallback ("NULL", 1, 0).
    RenderEffectParam &getParam(const QString &name);
    // A copy, under the read lock.
    RenderEffectParams getParams() const;
    // Plain "effect" pack of the current state; empty for a type without catalogue row.
    ZDataPack makePack() const;
    // Sends one parameter (value of param, name and type code of the own one) to the engine;
    // nothing without instance or own parameter of the name. Under the write lock.
    void setParam(RenderEffectParam &&param);
    // Stores values by position (common positions only); when push is set, sends each one the
    // engine does not already hold as this object last handed it (a picture always goes again);
    // nothing without engine instance. Under the write lock.
    void setParams(RenderEffectParams &&params, bool push);
    void setParams(const RenderEffectParams &params, bool push) { setParams(RenderEffectParams(params), push); }
    // Stores, for each own parameter whose name the map holds, the map's value; sends nothing;
    // nothing without engine instance (as setParams). Under the write lock.
    void setParamValues(const ZDataPack::ValueMap &values);
    // Brings the engine in step with the stored parameters: sends each one whose value or type
    // code differs from what this object last handed the engine (a picture always goes again, its
    // handle may hold a new picture); nothing without engine instance. Under the write lock.
    void pushParams();

    int type() const { return m_type; }
    QString typeName() const { return m_typeName; }

private:
    void createInstance();
    // setParam without the lock; the caller holds the write lock.
    void sendParam(const RenderEffectParam &param);
    // Sends the value under the own parameter of the position and notes what went.
    void sendAt(int at, const QVariant &value);
    // Whether the engine holds the value under the own parameter of the position.
    bool engineHolds(int at, const QVariant &value) const;
    int indexOfParam(const QString &name) const;
    // The position's value may differ from what the engine holds.
    void markUnsure(int at)
    {
        if (at < 64)
            m_unsure |= quint64(1) << at;
    }

    QString m_typeName;
    int m_type = 0;
    IZorvaneEffectInstance *m_core = nullptr;
    RenderEffectParams m_params;
    // What went to the engine last, by position of the own parameter (name, type code, value)
    RenderEffectParams m_sent;
    // Bit i: position i may not be held by the engine as stored (positions from 64 always count;
    // all of them once a parameter was handed out for writing)
    quint64 m_unsure = ~quint64(0);
    bool m_handedOut = false;
    bool m_enabled = true;
    bool m_lineEdit = false;
    mutable QReadWriteLock m_lock;
    ZBinder m_binder;
};

// Catalogue readers.
ZV_EXPORT RenderEffectParams effectDefaultParams(int type);
// Display name, then engine effect name; both untouched without a row. False without a row.
ZV_EXPORT bool effectNamesByType(int type, QString &displayName, QString &engineName);
ZV_EXPORT QString &_defaultEffectPixmapPath(int type);
ZV_EXPORT bool isEffectRegistered(int type);

// The texts of the own keys compared, behind isEffectOwnKey.
ZV_EXPORT bool isEffectOwnKeyText(const QString &key);
// The keys an effect pack keeps for the effect itself ("name", "type", "enable", "lineEdit"): a
// parameter of such a name is neither written to nor read from a pack.
inline bool isEffectOwnKey(const QString &key)
{
    // Most keys are told apart by their length or first letter, without a call
    const int length = key.size();
    if (length != 4 && length != 6 && length != 8)
        return false;
    const ushort first = key.constData()->unicode();
    if (first != 't' && first != 'n' && first != 'e' && first != 'l')
        return false;
    return isEffectOwnKeyText(key);
}

// Parameter lists.
// The same parameter name: most names of a list differ in length, and the lists of one kind
// share the catalogue's texts, so the size and the text's address decide before the characters;
// names of one length ("p0_r", "p0_g") mostly differ at their end, which is compared first.
inline bool sameEffectParamName(const QString &a, const QString &b)
{
    const int length = a.size();
    if (length != b.size())
        return false;
    const QChar *x = a.constData();
    const QChar *y = b.constData();
    if (x == y)
        return true;
    for (int i = length - 1; i >= 0; --i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}
// Values of the same type that the variants' comparison takes as equal; numbers of one type that
// are equal as they stand decide without that comparison.
inline bool sameEffectValue(const QVariant &a, const QVariant &b)
{
    // The stored data read in place: the type is the variant's user type
    const QVariant::DataPtr &x = a.data_ptr();
    const QVariant::DataPtr &y = b.data_ptr();
    if (x.type != y.type)
        return false;
    if (!x.is_shared && !y.is_shared) {
        switch (x.type) {
        case QMetaType::Int:
            return x.data.i == y.data.i;
        case QMetaType::Bool:
            return x.data.b == y.data.b;
        case QMetaType::Float:
            if (x.data.f == y.data.f)
                return true;
            break;
        case QMetaType::Double:
            if (x.data.d == y.data.d)
                return true;
            break;
        default:
            break;
        }
    }
    return a == b;
}
// Same names, type codes and values of the same types, in order.
ZV_EXPORT bool sameEffectParams(const RenderEffectParams &a, const RenderEffectParams &b);
// The position of the first parameter of the name, -1 when none.
ZV_EXPORT int effectParamIndex(const RenderEffectParams &params, const QString &name);
// The parameter's value as float; 0 when not a number.
ZV_EXPORT float effectParamFloat(const RenderEffectParam &param);
// The parameter's value as a boolean; false when not convertible.
ZV_EXPORT bool effectParamBool(const RenderEffectParam &param);
ZV_EXPORT void setRenderEffectParamValue(RenderEffectParams &params, const QString &name, const QVariant &value);
// The first parameter of the name as float; 0 when missing or not a number.
ZV_EXPORT float effectParamFloat(const RenderEffectParams &params, const QString &name);
// The first parameter of the name as a boolean; false when missing or not convertible.
ZV_EXPORT bool effectParamBool(const RenderEffectParams &params, const QString &name);
// The first parameter of the name as text; "0" when missing, empty when not convertible.
ZV_EXPORT QString effectParamText(const RenderEffectParams &params, const QString &name);
// The catalogue defaults of the pack's "type", each taking the pack's value of its name.
ZV_EXPORT RenderEffectParams effectParamsOfPack(const ZDataPack &effect);
