#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <cstdio>

// Loads the application library beside this program and drives it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLibrary core(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libZorvaneCore.so")));
    if (!core.load()) {
        std::fprintf(stderr, "zorvane: %s\n", qPrintable(core.errorString()));
        return 1;
    }
    using ReleaseFn = void (*)();
    auto release = reinterpret_cast<ReleaseFn>(core.resolve("ReleaseZorvane"));
    if (!release) {
        std::fprintf(stderr, "zorvane: ReleaseZorvane missing in %s\n", qPrintable(core.fileName()));
        return 1;
    }
    std::printf("zorvane: loaded %s\n", qPrintable(core.fileName()));
    release();
    return 0;
}
