// Building, writing and reading a pack tree the size of a large project (10,000 nodes with 20
// attributes each), next to the same tree as nested QVariantMaps written with QDataStream; and
// the small argument pack a command writes and a receiving host reads, many times a second.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDataStream>
#include <QVariantMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "base/core/zdatapack.h"

namespace {

constexpr int benchBranches = 99;  // children of the root
constexpr int benchLeaves = 100;   // children of each branch: 1 + 99 + 9,900 = 10,000 nodes
constexpr int benchAttributes = 20;

const QStringList &benchKeys()
{
    static const QStringList keys = [] {
        QStringList list;
        for (int i = 0; i < benchAttributes; ++i)
            list << QStringLiteral("attribute%1").arg(i);
        return list;
    }();
    return keys;
}

QVariant benchValue(int node, int attribute)
{
    switch (attribute % 4) {
    case 0:
        return QStringLiteral("{%1-guid-%2}").arg(node).arg(attribute);
    case 1:
        return node * 31 + attribute;
    case 2:
        return node * 0.5 + attribute;
    default:
        return (node + attribute) % 2 == 0;
    }
}

ZDataPack benchPackNode(int index, const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    const QStringList &keys = benchKeys();
    for (int a = 0; a < benchAttributes; ++a)
        pack.setValue(keys.at(a), benchValue(index, a));
    return pack;
}

ZDataPack benchBuildPackTree()
{
    int index = 0;
    ZDataPack root = benchPackNode(index++, QStringLiteral("project"));
    for (int b = 0; b < benchBranches; ++b) {
        ZDataPack branch = benchPackNode(index++, QStringLiteral("program"));
        for (int l = 0; l < benchLeaves; ++l)
            branch.appendChild(benchPackNode(index++, QStringLiteral("item")));
        root.appendChild(branch);
    }
    return root;
}

QVariantMap benchMapNode(int index, const QString &name)
{
    QVariantMap attributes;
    const QStringList &keys = benchKeys();
    for (int a = 0; a < benchAttributes; ++a)
        attributes.insert(keys.at(a), benchValue(index, a));
    return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("attributes"), attributes}};
}

QVariantMap benchBuildMapTree()
{
    int index = 0;
    QVariantMap root = benchMapNode(index++, QStringLiteral("project"));
    QVariantList branches;
    for (int b = 0; b < benchBranches; ++b) {
        QVariantMap branch = benchMapNode(index++, QStringLiteral("program"));
        QVariantList leaves;
        for (int l = 0; l < benchLeaves; ++l)
            leaves << benchMapNode(index++, QStringLiteral("item"));
        branch.insert(QStringLiteral("children"), leaves);
        branches << branch;
    }
    root.insert(QStringLiteral("children"), branches);
    return root;
}

QByteArray benchPackXml(const ZDataPack &pack)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    pack.writeXml(writer);
    writer.writeEndDocument();
    return bytes;
}

QByteArray benchMapBytes(const QVariantMap &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << map;
    return bytes;
}

// The argument keys as commands share them.
const QString &benchArgumentKey(int position)
{
    static const QString keys[] = {ZDataPack::indexedKey(0), ZDataPack::indexedKey(1), ZDataPack::indexedKey(2)};
    return keys[position];
}

// As a program seek writes its arguments: a GUID list in a child (one element pack per entry),
// the position and the clock.
ZDataPack benchArgumentPack(qint64 position)
{
    static const QString guid = QStringLiteral("{2d5e8a4c-1111-4b7e-9c3d-000000000001}");
    ZDataPack root;
    ZDataPack list;
    ZDataPack element;
    element.setValue(benchArgumentKey(0), guid);
    list.appendChild(element);
    root.setValue(benchArgumentKey(0), root.childCount());
    root.appendChild(list);
    root.setValue(benchArgumentKey(1), position);
    root.setValue(benchArgumentKey(2), qint64(1000));
    return root;
}

void BM_PackBuild(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(benchBuildPackTree());
}

void BM_MapBuild(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(benchBuildMapTree());
}

void BM_PackWriteBinary(benchmark::State &state)
{
    const ZDataPack tree = benchBuildPackTree();
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = tree.toByteArray();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = double(size);
}

void BM_PackReadBinary(benchmark::State &state)
{
    const QByteArray bytes = benchBuildPackTree().toByteArray();
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(ZDataPack::fromByteArray(bytes, &ok));
        if (!ok)
            state.SkipWithError("damaged form");
    }
}

void BM_PackWriteXml(benchmark::State &state)
{
    const ZDataPack tree = benchBuildPackTree();
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = benchPackXml(tree);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = double(size);
}

void BM_PackReadXml(benchmark::State &state)
{
    const QByteArray bytes = benchPackXml(benchBuildPackTree());
    for (auto _ : state) {
        QXmlStreamReader reader(bytes);
        reader.readNextStartElement();
        ZDataPack pack;
        pack.readXml(reader);
        if (reader.hasError())
            state.SkipWithError("damaged XML");
        benchmark::DoNotOptimize(pack);
    }
}

void BM_MapWriteBinary(benchmark::State &state)
{
    const QVariantMap tree = benchBuildMapTree();
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = benchMapBytes(tree);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = double(size);
}

void BM_MapReadBinary(benchmark::State &state)
{
    const QByteArray bytes = benchMapBytes(benchBuildMapTree());
    for (auto _ : state) {
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_5_12);
        QVariantMap map;
        stream >> map;
        if (stream.status() != QDataStream::Ok)
            state.SkipWithError("damaged form");
        benchmark::DoNotOptimize(map);
    }
}

void BM_PackClone(benchmark::State &state)
{
    const ZDataPack tree = benchBuildPackTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.clone());
}

void BM_PackCompare(benchmark::State &state)
{
    const ZDataPack tree = benchBuildPackTree();
    const ZDataPack copy = tree.clone();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree == copy);
}

// Building and freeing one argument pack.
void BM_ArgumentPackBuild(benchmark::State &state)
{
    qint64 position = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(benchArgumentPack(++position).childCount());
}

// Reading it back as a rebuilt command does: the list's entries, then the two numbers.
void BM_ArgumentPackRead(benchmark::State &state)
{
    const ZDataPack pack = benchArgumentPack(2500);
    for (auto _ : state) {
        qint64 sum = 0;
        if (pack.contains(benchArgumentKey(0))) {
            const ZDataPack list = pack.child(pack.value(benchArgumentKey(0)).toInt());
            for (int i = 0; i < list.childCount(); ++i)
                sum += list.child(i).value(benchArgumentKey(0)).toString().size();
        }
        for (int position : {1, 2}) {
            if (pack.contains(benchArgumentKey(position)))
                sum += pack.value(benchArgumentKey(position)).toLongLong();
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_ArgumentPackBuild);
BENCHMARK(BM_ArgumentPackRead);
BENCHMARK(BM_PackBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackWriteBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapWriteBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackReadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapReadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackWriteXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackReadXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackClone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackCompare)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
