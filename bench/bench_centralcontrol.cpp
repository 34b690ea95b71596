// Central control: writing and reading a module list of 50 modules of 200 commands each through
// the modules against QJsonDocument's own parse and serialise of the same text, and the
// hexadecimal command encoder on 2048 digits against QByteArray::fromHex.
#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <cstdlib>

#include "drivers/devices/zcctrlcommandsender.h"
#include "drivers/devices/zcctrlcommonmodule.h"
#include "drivers/devices/zcentralcontrolmanager.h"

namespace {

int benchModuleCount()
{
    return std::getenv("ZV_BENCH_SMOKE") ? 2 : 50;
}

// Modules of 4 groups x 5 packages x 10 commands
QList<ModulePtr> benchModules()
{
    QList<ModulePtr> modules;
    for (int m = 0; m < benchModuleCount(); ++m) {
        auto *module = new CentralControl::ZCCtrlCommonModule(QStringLiteral("模块%1").arg(m), 0);
        for (int g = 0; g < 4; ++g) {
            const auto group = CentralControl::createCmdLet(QStringLiteral("组%1").arg(g), 0, module->rootNode());
            for (int p = 0; p < 5; ++p) {
                const auto package = CentralControl::createCmdLet(QStringLiteral("指令%1").arg(p), 0, group);
                for (int c = 0; c < 10; ++c) {
                    const auto command = CentralControl::createCmdLet(QStringLiteral("命令%1").arg(c), 1, package);
                    command->address = QStringLiteral("192.168.1.%1").arg(c);
                    command->commandText = QStringLiteral("A1 B2 C3 %1").arg(c, 2, 10, QLatin1Char('0'));
                }
            }
        }
        modules << ModulePtr(module);
    }
    return modules;
}

QByteArray benchText()
{
    return QJsonDocument(ZCentralControlManager::writeModuleList(benchModules())).toJson(QJsonDocument::Compact);
}

void BM_ModuleListWriteRead(benchmark::State &state)
{
    const QList<ModulePtr> modules = benchModules();
    for (auto _ : state) {
        const QByteArray text = QJsonDocument(ZCentralControlManager::writeModuleList(modules)).toJson(QJsonDocument::Compact);
        const QList<ModulePtr> read = ZCentralControlManager::readModuleList(QJsonDocument::fromJson(text).object());
        benchmark::DoNotOptimize(read.size());
    }
}
BENCHMARK(BM_ModuleListWriteRead)->Unit(benchmark::kMillisecond);

void BM_JsonParseSerialise(benchmark::State &state)
{
    const QByteArray text = benchText();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(document.toJson(QJsonDocument::Compact).size());
    }
}
BENCHMARK(BM_JsonParseSerialise)->Unit(benchmark::kMillisecond);

QString benchDigits()
{
    QString digits;
    for (int i = 0; i < 1024; ++i)
        digits += QStringLiteral("%1").arg(i % 256, 2, 16, QLatin1Char('0'));
    return digits;
}

void BM_HexCommandEncode(benchmark::State &state)
{
    st_CommandSendStru command;
    command.commandText = benchDigits();
    for (auto _ : state) {
        CentralControl::ZCCtrlCommandBytes bytes;
        benchmark::DoNotOptimize(bytes.encode(command));
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_HexCommandEncode);

void BM_QByteArrayFromHex(benchmark::State &state)
{
    const QString digits = benchDigits();
    for (auto _ : state)
        benchmark::DoNotOptimize(QByteArray::fromHex(digits.toLatin1()).size());
}
BENCHMARK(BM_QByteArrayFromHex);

} // namespace

BENCHMARK_MAIN();
