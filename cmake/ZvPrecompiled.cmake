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
    # The header's macros and include folders (those of the test support it was built with): GCC
    # refuses it where a macro it saw differs (a benchmark or a fuzz replay lacks GoogleTest's and
    # Qt Test's), and then reads the whole header again
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:zvtestsupport,INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:zvtestsupport,INTERFACE_COMPILE_OPTIONS>)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:zvtestsupport,INTERFACE_INCLUDE_DIRECTORIES>)
    # Once the folder has given the target all its sources (a deferred call's arguments are read
    # when it runs: the name goes in as it is now)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _zv_empty_moc_unit_without_pch [[${target}]])")
  endif()
endfunction()

# Most test programs have no header that moc must read: AUTOMOC's unit (mocs_compilation.cpp) is
# then empty, and loading the tests' header for it took 0.6 s of CPU in each of some hundred
# programs. It skips the header where none of the target's headers, nor those beside its sources
# (AUTOMOC reads those too), declares Q_OBJECT, Q_GADGET or Q_NAMESPACE; with such a header it keeps it.
function(_zv_empty_moc_unit_without_pch target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(headers "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    if(source MATCHES "\\.(h|hpp|hxx)$")
      list(APPEND headers "${source}")
    elseif(source MATCHES "^(.*)\\.(cpp|cxx|cc)$")
      foreach(suffix h hpp hxx)
        list(APPEND headers "${CMAKE_MATCH_1}.${suffix}")
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  foreach(header IN LISTS headers)
    if(EXISTS "${header}")
      file(STRINGS "${header}" moc_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(moc_lines)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
