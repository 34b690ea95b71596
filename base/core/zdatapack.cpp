#include "base/core/zdatapack.h"

#include <functional>

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#include "base/core/zstreamlimits.h"
#include "base/core/zvariantreader.h"
#include "base/core/zxmltext.h"

// The node behind a ZDataPack handle. Short value maps and the first children are held in the
// node itself: a command's argument pack takes one heap block per node.
class _Package
{
public:
    using Children = QVarLengthArray<ZDataPack, 2>;

    // User-provided, so that a node made by QSharedPointer::create is not zero-filled first
    _Package() {}

    QString name = QStringLiteral("unkown");
    ZDataPack::ValueMap attributes;
    ZDataPack::ValueMap runtimeValues;
    QWeakPointer<ZBindingMap> bindings;
    Children children;
    QWeakPointer<_Package> parent;
};

// Lets the file's helpers reach the node behind a handle.
struct ZDataPackNodeAccess
{
    static const _Package &node(const ZDataPack &pack) { return *pack.d; }
};

namespace {

const QString dataPackRuntimePrefix = QStringLiteral("runtime_");

// Smallest binary form of one pack: two quint64 counts, one quint32 count, an empty name.
constexpr qint64 dataPackMinimumFormSize = 8 + 8 + 4 + 4;

// A bound key reads through its getter; any other key reads from the node's store (values or runtime values).
QVariant dataPackLookup(const _Package &node, const ZDataPack::ValueMap &store, const QString &key,
                        const QVariant &defaultValue)
{
    // Most packs are not bound: they take no strong reference
    if (!node.bindings.isNull()) {
        if (const QSharedPointer<ZBindingMap> bindings = node.bindings.toStrongRef()) {
            if (const ZBinding *binding = bindings->find(key))
                return binding->getter ? binding->getter() : QVariant();
        }
    }
    const QVariant *stored = store.find(key);
    return stored ? *stored : defaultValue;
}

// A bound key writes through its setter; any other key is kept in the node's store.
void dataPackStore(_Package &node, ZDataPack::ValueMap &store, const QString &key, const QVariant &value)
{
    if (!node.bindings.isNull()) {
        if (const QSharedPointer<ZBindingMap> bindings = node.bindings.toStrongRef()) {
            if (const ZBinding *binding = bindings->find(key)) {
                if (binding->setter)
                    binding->setter(value);
                return;
            }
        }
    }
    store.insert(key, value);
}

ZDataPack::ValueMap &dataPackScratchMap()
{
    thread_local ZDataPack::ValueMap scratch;
    scratch.clear();
    return scratch;
}

void dataPackWriteNode(QDataStream &stream, const _Package &node)
{
    stream << quint64(node.attributes.size());
    for (const auto &pair : node.attributes)
        stream << pair.first << pair.second;
    stream << quint64(node.runtimeValues.size());
    for (const auto &pair : node.runtimeValues)
        stream << pair.first << pair.second;
    stream << quint32(node.children.size());
    for (const ZDataPack &child : node.children)
        dataPackWriteNode(stream, ZDataPackNodeAccess::node(child)); // children are never null handles
    stream << node.name;
}

void dataPackReadValues(QDataStream &stream, ZDataPack::ValueMap &map)
{
    quint64 count = 0;
    stream >> count;
    for (quint64 i = 0; i < count; ++i) {
        if (stream.atEnd() || stream.status() != QDataStream::Ok)
            break;
        QString key;
        QVariant value;
        ZStreamLimits::readString(stream, key);
        ZVariantReader::read(stream, value);
        if (stream.status() != QDataStream::Ok)
            break; // a damaged pair is not kept
        map.append(std::move(key), std::move(value));
    }
    map.rebuildIndex();
}

void dataPackWriteXmlNode(QXmlStreamWriter &writer, const _Package &node)
{
    writer.writeStartElement(node.name);
    for (const auto &pair : node.attributes)
        writer.writeAttribute(pair.first, pair.second.toString());
    for (const ZDataPack &child : node.children)
        dataPackWriteXmlNode(writer, ZDataPackNodeAccess::node(child));
    writer.writeEndElement();
}

void dataPackRegisterMetaType()
{
    qRegisterMetaType<ZDataPack>("ZDataPack");
    qRegisterMetaTypeStreamOperators<ZDataPack>("ZDataPack");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(dataPackRegisterMetaType)

ZDataPack::ZDataPack() : d(QSharedPointer<_Package>::create()) {}

ZDataPack::ZDataPack(const QSharedPointer<_Package> &node) : d(node) {}

ZDataPack ZDataPack::nullPack()
{
    return ZDataPack(QSharedPointer<_Package>());
}

QString ZDataPack::name() const
{
    return d ? d->name : QString();
}

void ZDataPack::setName(const QString &name)
{
    if (d)
        d->name = name;
}

QVariant ZDataPack::value(const QString &key, const QVariant &defaultValue) const
{
    return d ? dataPackLookup(*d, d->attributes, key, defaultValue) : defaultValue;
}

QVariant ZDataPack::runtimeValue(const QString &key, const QVariant &defaultValue) const
{
    return d ? dataPackLookup(*d, d->runtimeValues, key, defaultValue) : defaultValue;
}

QString ZDataPack::stringValue(const QString &key, const QString &defaultValue) const
{
    return value(key, defaultValue).toString();
}

QString ZDataPack::indexedKey(int n)
{
    return QStringLiteral("_key%1").arg(n);
}

QVariant ZDataPack::indexedValue(int n) const
{
    if (!d)
        return QVariant();
    return d->attributes.value(indexedKey(n));
}

void ZDataPack::setValue(const QString &key, const QVariant &value)
{
    if (d)
        dataPackStore(*d, d->attributes, key, value);
}

void ZDataPack::setRuntimeValue(const QString &key, const QVariant &value)
{
    if (d)
        dataPackStore(*d, d->runtimeValues, key, value);
}

void ZDataPack::setValues(const ValueMap &values)
{
    for (const auto &pair : values)
        setValue(pair.first, pair.second);
}

void ZDataPack::removeValue(const QString &key)
{
    if (d)
        d->attributes.remove(key);
}

bool ZDataPack::contains(const QString &key) const
{
    return d && d->attributes.contains(key);
}

bool ZDataPack::containsRuntime(const QString &key) const
{
    return d && d->runtimeValues.contains(key);
}

ZDataPack::ValueMap &ZDataPack::attributes()
{
    return d ? d->attributes : dataPackScratchMap();
}

const ZDataPack::ValueMap &ZDataPack::attributes() const
{
    return d ? d->attributes : dataPackScratchMap();
}

const ZDataPack::ValueMap &ZDataPack::runtimeValues() const
{
    return d ? d->runtimeValues : dataPackScratchMap();
}

void ZDataPack::forEachValue(const std::function<void(const QString &, const QVariant &)> &visitor) const
{
    if (!d)
        return;
    for (const auto &pair : d->attributes)
        visitor(pair.first, pair.second);
}

bool ZDataPack::isEmpty() const
{
    return !d || (d->attributes.isEmpty() && d->children.isEmpty());
}

bool ZDataPack::isBound() const
{
    return d && !d->bindings.toStrongRef().isNull();
}

void ZDataPack::setBindings(const QWeakPointer<ZBindingMap> &bindings)
{
    if (d)
        d->bindings = bindings;
}

int ZDataPack::childCount() const
{
    return d ? d->children.size() : 0;
}

ZDataPack ZDataPack::child(int index) const
{
    if (!d || index < 0 || index >= d->children.size())
        return ZDataPack();
    return d->children.at(index);
}

ZDataPack ZDataPack::firstChild() const
{
    return child(0);
}

QVector<ZDataPack> ZDataPack::children() const
{
    return d ? QVector<ZDataPack>(d->children.cbegin(), d->children.cend()) : QVector<ZDataPack>();
}

ZDataPack ZDataPack::childByName(const QString &name) const
{
    if (d) {
        for (const ZDataPack &child : qAsConst(d->children)) {
            if (child.d->name == name)
                return child;
        }
    }
    return ZDataPack();
}

bool ZDataPack::isSelfOrAncestorOf(const ZDataPack &pack) const
{
    if (!pack.d || pack.d == d)
        return pack.d == d;
    // The ancestors, from the parent up; no references taken for a pack without one
    if (pack.d->parent.isNull())
        return false;
    for (QSharedPointer<_Package> node = pack.d->parent.toStrongRef(); node; node = node->parent.toStrongRef()) {
        if (node == d)
            return true;
    }
    return false;
}

bool ZDataPack::appendChild(const ZDataPack &child)
{
    if (!d || !child.d)
        return false;
    if (child.isSelfOrAncestorOf(*this)) {
        qWarning("ZDataPack: refused to append \"%s\" under itself or its own descendant \"%s\"",
                 qPrintable(child.d->name), qPrintable(d->name));
        return false;
    }
    if (child.d->parent.toStrongRef() == d)
        return true;
    child.removeFromParent();
    child.d->parent = d;
    d->children.append(child);
    return true;
}

bool ZDataPack::appendTo(const ZDataPack &parent) const
{
    ZDataPack target = parent;
    return target.appendChild(*this);
}

bool ZDataPack::insertChild(const ZDataPack &child, int index)
{
    if (!d || !child.d)
        return false;
    if (child.isSelfOrAncestorOf(*this)) {
        qWarning("ZDataPack: refused to insert \"%s\" under itself or its own descendant \"%s\"",
                 qPrintable(child.d->name), qPrintable(d->name));
        return false;
    }
    child.removeFromParent();
    child.d->parent = d;
    d->children.insert(qBound(0, index, d->children.size()), child);
    return true;
}

void ZDataPack::removeFromParent() const
{
    if (!d)
        return;
    const QSharedPointer<_Package> parent = d->parent.toStrongRef();
    if (!parent)
        return;
    for (int i = 0; i < parent->children.size(); ++i) {
        if (parent->children.at(i).d == d) {
            d->parent.clear();
            parent->children.remove(i);
            return;
        }
    }
}

int ZDataPack::indexInParent() const
{
    if (!d)
        return -1;
    const QSharedPointer<_Package> parent = d->parent.toStrongRef();
    if (!parent)
        return -1;
    for (int i = 0; i < parent->children.size(); ++i) {
        if (parent->children.at(i).d == d)
            return i;
    }
    return -1;
}

void ZDataPack::clearChildren()
{
    if (!d)
        return;
    for (const ZDataPack &child : qAsConst(d->children))
        child.d->parent.clear();
    d->children.clear();
}

ZDataPack ZDataPack::parent() const
{
    return d ? ZDataPack(d->parent.toStrongRef()) : nullPack();
}

void ZDataPack::sortChildren(const LessThan &lessThan)
{
    if (d)
        std::sort(d->children.begin(), d->children.end(), lessThan);
}

ZDataPack ZDataPack::clone() const
{
    if (!d)
        return nullPack();
    ZDataPack source = *this;
    source.updateBoundValues();
    const QSharedPointer<_Package> node = QSharedPointer<_Package>::create();
    for (const auto &pair : d->attributes)
        node->attributes.append(pair.first, pair.second);
    node->attributes.rebuildIndex();
    node->name = d->name;
    const _Package::Children children = d->children;
    node->children.reserve(children.size());
    for (const ZDataPack &child : children) {
        ZDataPack copy = child.clone();
        copy.d->parent = node;
        node->children.append(copy);
    }
    return ZDataPack(node);
}

bool ZDataPack::operator==(const ZDataPack &other) const
{
    if (d == other.d)
        return true;
    if (!d || !other.d)
        return false;
    if (d->attributes.size() != other.d->attributes.size() || d->attributes != other.d->attributes)
        return false;
    if (d->children.size() != other.d->children.size())
        return false;
    for (int i = 0; i < d->children.size(); ++i) {
        if (d->children.at(i) != other.d->children.at(i))
            return false;
    }
    return true;
}

void ZDataPack::updateBoundValues()
{
    if (!d)
        return;
    const QSharedPointer<ZBindingMap> bindings = d->bindings.toStrongRef();
    if (!bindings)
        return;
    for (const auto &pair : *bindings) {
        const QVariant current = pair.second.getter ? pair.second.getter() : QVariant();
        if (pair.first.startsWith(dataPackRuntimePrefix))
            d->runtimeValues.insert(pair.first, current);
        else
            d->attributes.insert(pair.first, current);
    }
}

void ZDataPack::updateBoundValuesRecursive()
{
    if (!d)
        return;
    updateBoundValues();
    const _Package::Children children = d->children;
    for (ZDataPack child : children)
        child.updateBoundValuesRecursive();
}

QDataStream &operator<<(QDataStream &stream, const ZDataPack &pack)
{
    if (!pack.d) {
        dataPackWriteNode(stream, _Package()); // keeps the stream readable
        return stream;
    }
    ZDataPack handle = pack;
    handle.updateBoundValuesRecursive();
    dataPackWriteNode(stream, *pack.d);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ZDataPack &pack)
{
    if (!pack.d)
        pack = ZDataPack();
    ZVariantReader::DepthGuard depthGuard;
    if (depthGuard.exceeded()) {
        qWarning("ZDataPack: packs nested deeper than %d levels", ZDataPack::MaxDepth);
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    _Package &node = *pack.d;
    dataPackReadValues(stream, node.attributes);
    dataPackReadValues(stream, node.runtimeValues);

    // Children, by Qt's container rule: a bad status on entry is set aside for this step.
    const QDataStream::Status oldStatus = stream.status();
    if (!stream.device() || !stream.device()->isTransactionStarted())
        stream.resetStatus();
    for (const ZDataPack &child : qAsConst(node.children))
        child.d->parent.clear();
    node.children.clear();
    quint32 count = 0;
    stream >> count;
    if (stream.status() == QDataStream::Ok && !ZStreamLimits::countFits(stream, count, dataPackMinimumFormSize, ZDataPack::MaxChildren)) {
        qWarning("ZDataPack: refused a child count of %u that the data cannot hold", count);
        stream.setStatus(QDataStream::ReadCorruptData);
    }
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        ZDataPack child;
        stream >> child;
        if (stream.status() != QDataStream::Ok) {
            node.children.clear();
            break;
        }
        node.children.append(child);
    }
    if (oldStatus != QDataStream::Ok) {
        stream.resetStatus();
        stream.setStatus(oldStatus);
    }

    ZStreamLimits::readString(stream, node.name);
    for (const ZDataPack &child : qAsConst(node.children))
        child.d->parent = pack.d;
    return stream;
}

QByteArray ZDataPack::toByteArray() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << *this;
    if (stream.status() != QDataStream::Ok)
        qWarning("ZDataPack: the binary form of \"%s\" holds a value that could not be written", qPrintable(name()));
    return bytes;
}

ZDataPack ZDataPack::fromByteArray(const QByteArray &bytes, bool *ok)
{
    ZDataPack pack;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
    stream.setByteOrder(QDataStream::BigEndian);
    stream >> pack;
    const bool good = stream.status() == QDataStream::Ok && stream.atEnd();
    if (!good)
        qWarning("ZDataPack: damaged binary form (%d bytes, stream status %d)", bytes.size(), int(stream.status()));
    if (ok)
        *ok = good;
    return pack;
}

QString ZDataPack::toBase64() const
{
    return QString::fromLatin1(toByteArray().toBase64());
}

ZDataPack ZDataPack::fromBase64(const QString &text, bool *ok)
{
    return fromByteArray(QByteArray::fromBase64(text.toLatin1()), ok);
}

bool ZDataPack::writeXml(QXmlStreamWriter &writer) const
{
    if (!d)
        return false;
    const QString problem = ZXmlText::packProblem(*this);
    if (!problem.isEmpty()) {
        qWarning("ZDataPack: \"%s\" has no XML form: %s", qPrintable(d->name), qPrintable(problem));
        return false;
    }
    dataPackWriteXmlNode(writer, *d);
    if (writer.hasError()) {
        qWarning("ZDataPack: writing the XML form of \"%s\" failed", qPrintable(d->name));
        return false;
    }
    return true;
}

void ZDataPack::readXml(QXmlStreamReader &reader)
{
    readXmlAt(reader, 0);
}

void ZDataPack::readXmlAt(QXmlStreamReader &reader, int depth)
{
    if (!d)
        return;
    if (depth >= MaxDepth) {
        reader.raiseError(QStringLiteral("data packs nested deeper than %1 levels").arg(MaxDepth));
        return;
    }
    // What could not be written back is refused here: a local name with a colon of its own (it
    // would come back as an undeclared prefix), characters XML cannot hold
    d->name = reader.name().toString();
    if (!ZXmlText::isName(d->name)) {
        reader.raiseError(QStringLiteral("the element name \"%1\" cannot be written back").arg(d->name.left(40)));
        return;
    }
    const QXmlStreamAttributes xmlAttributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : xmlAttributes) {
        const QString key = attribute.name().toString();
        const QString value = attribute.value().toString();
        if (!ZXmlText::isName(key) || !ZXmlText::isText(value)) {
            reader.raiseError(QStringLiteral("the attribute \"%1\" cannot be written back").arg(key.left(40)));
            return;
        }
        setValue(key, QVariant(value));
    }
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isEndElement())
            break;
        if (reader.isStartElement()) {
            ZDataPack child;
            child.readXmlAt(reader, depth + 1);
            appendChild(child);
        }
        reader.readNext();
    }
}

// Writes a pack file through QSaveFile: the old file stays until the new one is complete.
static bool dataPackSaveFile(const QString &path, const std::function<bool(QIODevice *)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("ZDataPack: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    if (!write(&file)) {
        qWarning("ZDataPack: cannot write %s", qPrintable(path));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning("ZDataPack: cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

// Opens the file for reading and hands it to read, which fills the pack and says whether it read a
// whole pack; *ok (when given) tells the result. A file that cannot be opened gives an empty pack.
static ZDataPack dataPackLoadFile(const QString &path, bool *ok,
                                  const std::function<bool(QIODevice *, ZDataPack &)> &read)
{
    ZDataPack pack;
    bool good = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("ZDataPack: cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
    else
        good = read(&file, pack);
    if (ok)
        *ok = good;
    return pack;
}

bool ZDataPack::saveXmlFile(const QString &path) const
{
    return dataPackSaveFile(path, [this](QIODevice *device) {
        QXmlStreamWriter writer(device);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        const bool written = writeXml(writer);
        writer.writeEndDocument();
        return written && !writer.hasError();
    });
}

ZDataPack ZDataPack::loadXmlFile(const QString &path, bool *ok)
{
    return dataPackLoadFile(path, ok, [&path](QIODevice *device, ZDataPack &pack) {
        QXmlStreamReader reader(device);
        const bool good = ZXmlText::readDocument(reader, pack);
        if (!good)
            qWarning("ZDataPack: %s is not a readable pack file: %s", qPrintable(path), qPrintable(reader.errorString()));
        return good;
    });
}

bool ZDataPack::saveBinaryFile(const QString &path) const
{
    return dataPackSaveFile(path, [this](QIODevice *device) {
        QDataStream stream(device);
        stream.setVersion(QDataStream::Qt_5_12);
        stream.setByteOrder(QDataStream::BigEndian);
        stream << *this;
        return stream.status() == QDataStream::Ok;
    });
}

ZDataPack ZDataPack::loadBinaryFile(const QString &path, bool *ok)
{
    return dataPackLoadFile(path, ok, [&path](QIODevice *device, ZDataPack &pack) {
        QDataStream stream(device);
        stream.setVersion(QDataStream::Qt_5_12);
        stream.setByteOrder(QDataStream::BigEndian);
        stream >> pack;
        const bool good = stream.status() == QDataStream::Ok && stream.atEnd();
        if (!good)
            qWarning("ZDataPack: %s holds a damaged pack", qPrintable(path));
        return good;
    });
}
