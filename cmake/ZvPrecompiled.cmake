# Precompiled headers: the Qt and standard headers that most sources include, parsed once per
# target instead of once per unity batch (the application library has over a hundred batches and
# some fifty sources built alone). GCC uses a precompiled header only where the compile options
# match; the tests' code therefore shares one header built with the tests' own options (zvtestpch
# in tests/CMakeLists.txt, zv_reuse_test_headers). With ccache, the sloppiness "pch_defines"
# (scripts/common.sh) lets the header and the sources that include it hit the shared cache from
# any clone.
option(ZV_PRECOMPILED_HEADERS "Precompile the common Qt, standard and test headers" ON)

set(ZV_PCH_QT_HEADERS
  <QString> <QStringList> <QByteArray> <QList> <QVector> <QMap> <QHash> <QSet> <QVariant>
  <QObject> <QPointer> <QSharedPointer> <QTimer> <QFileInfo> <QDir> <QFile> <QDataStream>
  <QCoreApplication> <QDebug> <QMutex> <QThread> <QColor> <QImage> <QPixmap> <QPainter>
  <QEvent> <QMouseEvent> <QWidget> <QLabel> <QFrame> <QLineEdit> <QPushButton> <QComboBox>
  <QSpinBox> <QHBoxLayout> <QVBoxLayout> <QGridLayout> <QApplication>
  <functional> <memory> <vector> <algorithm> <atomic> <cmath> <string>)

# zv_precompile_qt_headers(<target>): the target's sources start from the common Qt headers.
function(zv_precompile_qt_headers target)
  if(ZV_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ZV_PCH_QT_HEADERS})
  endif()
endfunction()

# zv_reuse_test_headers(<target>): a target of the tests' code starts from the tests' precompiled
# header. GCC then counts each source of a unity batch as a header of its own and warns of every
# test fixture in an anonymous namespace (-Wsubobject-linkage), which says nothing for a source.
function(zv_reuse_test_headers target)
  if(ZV_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM zvtestpch)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()
