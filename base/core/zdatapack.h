#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

#include "base/core/zbinding.h"
#include "base/core/zglobal.h"
#include "base/core/zorderedmap.h"
#include "base/core/zvariantreader.h"

class QDataStream;
class QXmlStreamReader;
class QXmlStreamWriter;
class _Package;

// Handle to a shared, named tree node: ordered attributes and run-time values, ordered children,
// a weak parent link and optional key bindings (see ZBinder). Copies of a handle share the node.
// A default-constructed pack is a new empty node named "unkown".
class ZV_EXPORT ZDataPack
{
public:
    using ValueMap = ZOrderedMap<QString, QVariant>;
    using LessThan = std::function<bool(const ZDataPack &, const ZDataPack &)>;

    // Readers refuse deeper trees and larger child lists than these.
    static constexpr int MaxDepth = ZVariantReader::MaxDepth;
    static constexpr quint32 MaxChildren = 1u << 20;

    ZDataPack();
    // A handle that refers to no node.
    static ZDataPack nullPack();

    bool isValid() const { return !d.isNull(); }
    // True when both handles refer to the same node (or both are null).
    bool isSameNode(const ZDataPack &other) const { return d == other.d; }

    QString name() const;
    void setName(const QString &name);

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    QVariant runtimeValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    QString stringValue(const QString &key, const QString &defaultValue = QString()) const;
    // Stored attribute "_key<n>"; getters are not consulted.
    QVariant indexedValue(int n) const;
    // "_key" followed by n in decimal.
    static QString indexedKey(int n);

    void setValue(const QString &key, const QVariant &value);
    void setRuntimeValue(const QString &key, const QVariant &value);
    void setValues(const ValueMap &values);
    void removeValue(const QString &key);
    // Stored attributes only (bindings and run-time values are not looked at).
    bool contains(const QString &key) const;
    bool containsRuntime(const QString &key) const;

    ValueMap &attributes();
    const ValueMap &attributes() const;
    const ValueMap &runtimeValues() const;
    void forEachValue(const std::function<void(const QString &, const QVariant &)> &visitor) const;

    // Null, or neither attributes nor children (name and run-time values do not count).
    bool isEmpty() const;
    bool isBound() const;

    int childCount() const;
    // Out of range: a new empty pack attached nowhere.
    ZDataPack child(int index) const;
    ZDataPack firstChild() const;
    QVector<ZDataPack> children() const;
    // First child of that name; a new empty pack attached nowhere when there is none.
    ZDataPack childByName(const QString &name) const;

    // Appending or inserting a pack under itself or one of its descendants is refused (false).
    bool appendChild(const ZDataPack &child);
    bool appendTo(const ZDataPack &parent) const;
    // The position is clamped to 0..childCount() after the child left its former place.
    bool insertChild(const ZDataPack &child, int index);
    void removeFromParent() const;
    int indexInParent() const;
    void clearChildren();
    ZDataPack parent() const;
    void sortChildren(const LessThan &lessThan);

    // Deep copy of attributes, name and children; no run-time values, bindings or parent.
    ZDataPack clone() const;
    // Deep comparison of attributes (in order) and children; names and run-time values do not count.
    bool operator==(const ZDataPack &other) const;
    bool operator!=(const ZDataPack &other) const { return !(*this == other); }

    // Stores every bound key's getter value ("runtime_" keys among the run-time values).
    void updateBoundValues();
    void updateBoundValuesRecursive();

    // Binary form through a stream of version Qt_5_12.
    QByteArray toByteArray() const;
    // Always returns a valid pack; *ok tells whether the whole form was read without damage.
    static ZDataPack fromByteArray(const QByteArray &bytes, bool *ok = nullptr);
    QString toBase64() const;
    static ZDataPack fromBase64(const QString &text, bool *ok = nullptr);

    // Writes this pack's element and its descendants'; false (and a log line) when the writer failed.
    bool writeXml(QXmlStreamWriter &writer) const;
    // Fills this pack from the reader's current start element; the caller checks the reader's error.
    void readXml(QXmlStreamReader &reader);

    // Whole files, written through QSaveFile so that a failed write leaves the old file intact.
    bool saveXmlFile(const QString &path) const;
    static ZDataPack loadXmlFile(const QString &path, bool *ok = nullptr);
    bool saveBinaryFile(const QString &path) const;
    static ZDataPack loadBinaryFile(const QString &path, bool *ok = nullptr);

private:
    friend class ZBinder;
    friend struct ZDataPackNodeAccess;
    friend ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ZDataPack &pack);
    friend ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ZDataPack &pack);

    explicit ZDataPack(const QSharedPointer<_Package> &node);
    void setBindings(const QWeakPointer<ZBindingMap> &bindings);
    bool isSelfOrAncestorOf(const ZDataPack &pack) const;
    void readXmlAt(QXmlStreamReader &reader, int depth);

    QSharedPointer<_Package> d;
};

ZV_EXPORT QDataStream &operator<<(QDataStream &stream, const ZDataPack &pack);
ZV_EXPORT QDataStream &operator>>(QDataStream &stream, ZDataPack &pack);

Q_DECLARE_METATYPE(ZDataPack)
