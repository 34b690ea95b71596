#include "zvcrashingchild.h"

namespace {
void appendOptions(QProcessEnvironment &env, const QString &name, const QString &options)
{
    // Later options win over earlier ones of the same name
    const QString current = env.value(name);
    env.insert(name, current.isEmpty() ? options : current + QLatin1Char(':') + options);
}
} // namespace

QProcessEnvironment zvtest::crashingChildEnvironment(QProcessEnvironment base)
{
    const QString signalsToProgram = QStringLiteral(
        "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0:use_sigaltstack=0");
    appendOptions(base, QStringLiteral("ASAN_OPTIONS"), signalsToProgram + QStringLiteral(":detect_leaks=0"));
    appendOptions(base, QStringLiteral("UBSAN_OPTIONS"), signalsToProgram);
    appendOptions(base, QStringLiteral("TSAN_OPTIONS"), signalsToProgram);
    return base;
}
