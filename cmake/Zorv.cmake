# One static library per folder: every .cpp of the folder (not of tests/) goes in.
function(zorv_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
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
        add_dependencies(${_exe} zorv_resources)
        set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        add_test(NAME ${_exe} COMMAND ${_exe})
        set_tests_properties(${_exe} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORV_SHARE_DIR=${ZORV_OUTPUT_DIR};ZORV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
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
