# Linking the many test programs takes a large share of a build: the fastest linker at hand.
include(CheckLinkerFlag)
foreach(_ld lld gold)
    check_linker_flag(CXX -fuse-ld=${_ld} ZORV_LINKER_${_ld})
    if(ZORV_LINKER_${_ld})
        add_link_options(-fuse-ld=${_ld})
        break()
    endif()
endforeach()

# Our shared libraries call their own functions directly instead of through the symbol table, as
# nothing replaces their functions at load time (no effect on the programs, built as executables).
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fno-semantic-interposition ZORV_SEM_INTERPOSICAO)
if(ZORV_SEM_INTERPOSICAO)
    string(APPEND CMAKE_CXX_FLAGS " -fno-semantic-interposition")
endif()

# Precompiled headers: the Qt, test-framework and standard headers most files include, parsed
# once per set of Qt modules instead of once per file. A precompiled header serves only a
# compilation with the definitions it was made with, so each set of Qt modules (and the test
# framework) gets a holder of its own, which every library and test of that set reuses. The
# compiler cache cannot serve another clone of the tree from files compiled against one (the
# precompiled header differs per tree), so they are on by default only where no cache is used.
if(CCACHE_PROGRAM AND NOT DEFINED ENV{CCACHE_DISABLE})
    set(_zorv_pch_padrao OFF)
else()
    set(_zorv_pch_padrao ON)
endif()
option(ZORV_UNITY "Compile each library's sources in groups" ON)
set(ZORV_UNITY_LOTE 8 CACHE STRING "Sources per group of a library (0: the whole library in one)")
option(ZORV_PCH "Precompiled headers shared by the libraries and tests" ${_zorv_pch_padrao})
if(ZORV_PCH AND CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                                    ${CCACHE_PROGRAM})
endif()
set(ZORV_PCH_CORE <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
    <QMap> <QObject> <QPointer> <QRegularExpression> <QString> <QStringList> <QTimer> <QVariant> <algorithm>
    <array> <cmath> <functional> <memory> <optional> <vector>)
set(ZORV_PCH_Gui <QColor> <QFont> <QImage> <QKeyEvent> <QPainter>)
set(ZORV_PCH_Widgets <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit> <QMdiSubWindow> <QPlainTextEdit>
    <QPushButton> <QScrollBar> <QToolButton> <QWidget>)
set(ZORV_PCH_Sql <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(ZORV_PCH_GTest <gtest/gtest.h>)

# Test code (the test programs and their support library) is compiled without optimisation and
# with line tables only: it runs once per test, and most of a build's time went on optimising and
# describing it. The code under test keeps the build type's flags.
set(ZORV_OPCOES_TESTE -O0 -g1)

# The Qt modules (and test framework) a target compiles with: those of its own links and,
# through each linked library's public links, theirs.
function(_zorv_modulos alvo saida)
    get_target_property(_pend ${alvo} LINK_LIBRARIES)
    set(_vistos)
    set(_mods)
    while(_pend)
        list(POP_FRONT _pend _t)
        string(REGEX REPLACE "^Qt::" "Qt6::" _t "${_t}")
        if(_t MATCHES "\\$<" OR _t IN_LIST _vistos OR NOT TARGET "${_t}")
            continue()
        endif()
        list(APPEND _vistos ${_t})
        if(_t MATCHES "^Qt6::(Core|Gui|Widgets|Sql)$")
            list(APPEND _mods ${CMAKE_MATCH_1})
        elseif(_t STREQUAL "GTest::gtest")
            list(APPEND _mods GTest)
        endif()
        get_target_property(_l ${_t} INTERFACE_LINK_LIBRARIES)
        if(_l)
            list(APPEND _pend ${_l})
        endif()
    endwhile()
    list(REMOVE_DUPLICATES _mods)
    list(SORT _mods)
    set(${saida} ${_mods} PARENT_SCOPE)
endfunction()

# Compile settings of a library or test target: test code's options for what links the test
# framework, and the precompiled header of its set of Qt modules. Qt Test stays out of the
# precompiled headers: its headers depend on each folder's own test-data definitions.
function(_zorv_compilacao alvo)
    _zorv_modulos(${alvo} _mods)
    if("GTest" IN_LIST _mods)
        target_compile_options(${alvo} PRIVATE ${ZORV_OPCOES_TESTE})
    endif()
    if(NOT ZORV_PCH OR ZORV_FUZZ OR NOT "Core" IN_LIST _mods)
        return()
    endif()
    list(JOIN _mods _ _chave)
    set(_dono zorv_pch_${_chave})
    if(NOT TARGET ${_dono})
        set(_cabecalhos ${ZORV_PCH_CORE})
        foreach(_m ${_mods})
            if(NOT _m STREQUAL "Core")
                list(APPEND _cabecalhos ${ZORV_PCH_${_m}})
            endif()
            if(_m STREQUAL "GTest")
                list(APPEND _links GTest::gtest)
            else()
                list(APPEND _links Qt6::${_m})
            endif()
        endforeach()
        add_library(${_dono} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
        set_target_properties(${_dono} PROPERTIES AUTOMOC OFF EXCLUDE_FROM_ALL ON)
        target_link_libraries(${_dono} PRIVATE ${_links})
        if("GTest" IN_LIST _mods)
            target_compile_options(${_dono} PRIVATE ${ZORV_OPCOES_TESTE})
        endif()
        target_precompile_headers(${_dono} PRIVATE ${_cabecalhos})
    endif()
    target_precompile_headers(${alvo} REUSE_FROM ${_dono})
endfunction()

# One shared library per folder: every .cpp of the folder (not of tests/) goes in. Shared, so
# that the three programs and the many test programs hold the code (and its debug information)
# once on disk instead of once each, and link in seconds; the build tree's run path finds them.
function(zorv_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} SHARED ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    # A library compiles as a few files that each include several of its sources: the headers
    # they share are read once per group instead of once per source. Names private to a source
    # file must therefore differ from those of the other sources of its folder.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZORV_UNITY} UNITY_BUILD_BATCH_SIZE ${ZORV_UNITY_LOTE})
    _zorv_compilacao(${name})
    if(ZORV_TESTS AND NOT ZORV_FUZZ AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
        zorv_tests(${name})
    endif()
endfunction()

# One test executable per tests/*.cpp file, named <library>_<file>; tests run offscreen
# with a fresh temporary home folder made by the test support library.
function(zorv_tests lib)
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    foreach(_t ${_tests})
        get_filename_component(_n ${_t} NAME_WE)
        set(_exe ${lib}_${_n})
        add_executable(${_exe} ${_t})
        target_link_libraries(${_exe} PRIVATE ${lib} zorv_testsupport)
        _zorv_compilacao(${_exe})
        # Only a test that declares a Qt object needs the meta-object compiler.
        file(STRINGS ${_t} _qobjeto REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(NOT _qobjeto)
            set_target_properties(${_exe} PROPERTIES AUTOMOC OFF)
        endif()
        add_dependencies(${_exe} zorv_resources)
        set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        # A test named *_x11 needs the desktop's own services (a file opened in the browser): it
        # runs on a private X server.
        set(_plataforma offscreen)
        if(_n MATCHES "_x11$")
            set(_plataforma xcb)
            add_test(NAME ${_exe} COMMAND xvfb-run -a $<TARGET_FILE:${_exe}>)
        else()
            add_test(NAME ${_exe} COMMAND ${_exe})
        endif()
        set_tests_properties(${_exe} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=${_plataforma};ZORV_SHARE_DIR=${ZORV_OUTPUT_DIR};ZORV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
            TIMEOUT 600)
        if(_n MATCHES "_pg$")
            set_tests_properties(${_exe} PROPERTIES LABELS pg FIXTURES_REQUIRED zorv_pg)
            set_property(TEST ${_exe} APPEND PROPERTY ENVIRONMENT "ZORV_PG_SOCKET=${ZORV_PG_DIR}")
        endif()
    endforeach()
endfunction()

# A private PostgreSQL server for the tests labelled pg: started before them, stopped after,
# its Unix socket in a folder of its own (no TCP port).
function(zorv_servidor_pg_testes)
    add_test(NAME zorv_pg_inicia COMMAND bash ${CMAKE_SOURCE_DIR}/data/tests/pg_server.sh start ${ZORV_PG_DIR})
    add_test(NAME zorv_pg_para COMMAND bash ${CMAKE_SOURCE_DIR}/data/tests/pg_server.sh stop ${ZORV_PG_DIR})
    set_tests_properties(zorv_pg_inicia PROPERTIES FIXTURES_SETUP zorv_pg LABELS pg TIMEOUT 120)
    set_tests_properties(zorv_pg_para PROPERTIES FIXTURES_CLEANUP zorv_pg LABELS pg TIMEOUT 300)
endfunction()
