# Helpers every folder uses, so a new library is a few lines.

set_property(GLOBAL PROPERTY TAVORO_LIBRARIES "")

# ctest counts each core as three slots (`make test` gives ctest three times its jobs), and every
# test takes one: on two cores, six at a time. (At four window tests or two others the test phase
# kept its cores only about 60 % busy. With window tests at one slot and the others at two, the
# others could start only where two slots came free at once, so they all waited for the last
# window suite to start, and the long waiting ones then ran three at a time, the cores about a
# tenth busy.)
set(TAVORO_TEST_SLOTS_PER_TEST 1)

# NO_CACHEGEN unless the QML is compiled at build time; then bytecode only: qmlcachegen's C++
# output of Qt 6.4 costs long compiles and gains little at start-up over the bytecode.
function(tavoro_qml_cachegen_option out)
  if(TAVORO_QML_CACHEGEN)
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} NO_CACHEGEN PARENT_SCOPE)
  endif()
endfunction()
function(tavoro_qml_cachegen_arguments target)
  if(TAVORO_QML_CACHEGEN)
    set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
endfunction()
set_property(GLOBAL PROPERTY TAVORO_QML_PLUGINS "")

# A reference or view to a temporary that dies before it is read is a wrong result at run time
# (a category filter read a dead optional and kept one film or none): a build error instead.
set(TAVORO_ERROR_WARNINGS $<$<CXX_COMPILER_ID:Clang>:-Werror=dangling>)

# Two shared precompiled headers, one per optimisation level: clang takes a precompiled header
# only into files compiled at its own level. They carry Qt Core's definitions alone; a target
# that adds more (QT_GUI_LIB, ...) still uses them, and the other modules' headers in the test
# one need only their include folders.
function(_tavoro_precompiled_header name header)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled/anchor.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_compile_features(${name} PRIVATE cxx_std_20)
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
  # Without a time stamp in it, ccache can keep the header and the files built with it.
  target_compile_options(${name} PRIVATE -Wall -Wextra ${TAVORO_ERROR_WARNINGS}
    "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
  target_link_libraries(${name} PRIVATE Qt6::Core QCoro6::Core)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  foreach(module Gui Network Qml Quick)
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_precompile_headers(${name} PRIVATE ${header})
endfunction()

function(tavoro_precompiled_headers)
  if(NOT TAVORO_PCH)
    return()
  endif()
  _tavoro_precompiled_header(tavoro_pch_optimised ${PROJECT_SOURCE_DIR}/cmake/precompiled/common.h)
  _tavoro_precompiled_header(tavoro_pch_unoptimised ${PROJECT_SOURCE_DIR}/cmake/precompiled/tests.h)
  _tavoro_unoptimised(tavoro_pch_unoptimised)
  # The test programs' own: GoogleTest and QtTest on top of tests.h. Every test program links
  # tavoro_testing, so each has QtGui's and GoogleTest's definitions; other unoptimised code
  # (QML helpers, fuzz replays) lacks them and keeps the header above.
  if(TAVORO_BUILD_TESTS)
    find_package(GTest REQUIRED)
    _tavoro_precompiled_header(tavoro_pch_tests ${PROJECT_SOURCE_DIR}/cmake/precompiled/test_programs.h)
    target_link_libraries(tavoro_pch_tests PRIVATE Qt6::Gui GTest::gtest)
    target_include_directories(tavoro_pch_tests SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    _tavoro_unoptimised(tavoro_pch_tests)
  endif()
  _tavoro_precompiled_header(tavoro_pch_plugin ${PROJECT_SOURCE_DIR}/cmake/precompiled/plugin.h)
  target_compile_definitions(tavoro_pch_plugin PRIVATE QT_PLUGIN QT_STATICPLUGIN)
  _tavoro_unoptimised(tavoro_pch_plugin)
endfunction()

function(_tavoro_common target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  target_compile_options(${target} PRIVATE -Wall -Wextra ${TAVORO_ERROR_WARNINGS}
    $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  if(TAVORO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 24)
  endif()
  _tavoro_reuse_precompiled_header(${target} tavoro_pch_optimised)
endfunction()

function(_tavoro_reuse_precompiled_header target pch)
  if(TAVORO_PCH)
    set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${pch})
    add_dependencies(${target} ${pch})
  endif()
endfunction()

# Test code itself is compiled without optimisation: it halves the code generation of the
# tests (half the build), while the libraries under test keep the app's optimised build.
function(_tavoro_unoptimised target)
  cmake_parse_arguments(ARG "" "PCH" "" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH tavoro_pch_unoptimised)
  endif()
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
  if(NOT target MATCHES "^tavoro_pch_")
    _tavoro_reuse_precompiled_header(${target} ${ARG_PCH})
  endif()
endfunction()

# A QML module brings object libraries of its own (resources, the bytecode loader, the plugin's
# import) that declare no QObject: moc would still scan each one and an empty file be compiled.
function(_tavoro_no_moc_in_qml_helpers name)
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    if(target MATCHES "^${name}(_resources_[0-9]+|_qmlcache|plugin_init)$")
      set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    endif()
    # The bytecode loader, the plugin class and the plugin's import are a few lines run once at
    # start-up, under QtQml's and QtCore's headers: 3 s each to compile, 0.5 s with the
    # precompiled ones.
    if(target MATCHES "^${name}(_qmlcache|plugin_init)$")
      target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
      _tavoro_unoptimised(${target})
    elseif(target STREQUAL "${name}plugin")
      target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
      target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
      _tavoro_reuse_precompiled_header(${target} tavoro_pch_plugin)
    endif()
  endforeach()
endfunction()

# tavoro_add_library(<name> [URI <qml uri>] SOURCES ... [QML_FILES ...] [RESOURCES ...] [DEPENDS ...])
# Adds a static library (an interface library when it has only headers) linked into App.
# With URI it is also a QML module whose plugin App imports.
function(tavoro_add_library name)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;DEPENDS" ${ARGN})
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.(c|cc|cpp)$")
  if(NOT compiled AND NOT ARG_URI)
    # Headers only (a subsystem that so far holds just its cells).
    add_library(${name} INTERFACE ${ARG_SOURCES})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    set_property(GLOBAL APPEND PROPERTY TAVORO_LIBRARIES ${name})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  _tavoro_common(${name})
  # Other libraries include our headers by their path under src/; the folder itself is private
  # (generated QML registrations include headers by bare name).
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  if(ARG_URI)
    string(REPLACE "." "/" uri_path "${ARG_URI}")
    tavoro_qml_cachegen_option(cachegen)
    qt_add_qml_module(${name}
      URI ${ARG_URI}
      VERSION 1.0
      RESOURCE_PREFIX /
      ${cachegen}
      QML_FILES ${ARG_QML_FILES}
      RESOURCES ${ARG_RESOURCES}
    )
    tavoro_qml_cachegen_arguments(${name})
    _tavoro_no_moc_in_qml_helpers(${name})
    string(REPLACE "." "_" plugin_class "${ARG_URI}")
    set_property(GLOBAL APPEND PROPERTY TAVORO_QML_PLUGINS "${name}plugin;${plugin_class}Plugin")
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVORO_LIBRARIES ${name})
endfunction()

# Most test programs declare no QObject of their own, yet moc's step would scan them and compile
# an empty file each: it runs only where a source (or the header of the same name) needs it.
function(_tavoro_moc_only_if_needed target)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(stem ${path} NAME_WLE)
    get_filename_component(dir ${path} DIRECTORY)
    foreach(file ${path} ${dir}/${stem}.h)
      if(EXISTS ${file})
        file(STRINGS ${file} hits LIMIT_COUNT 1
             REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include [\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
        if(hits)
          return()
        endif()
      endif()
    endforeach()
    if(path MATCHES "\\.(ui|qrc)$")
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endfunction()

# tavoro_add_test(<name> SOURCES ... DEPENDS ... [XVFB] [TIMEOUT <s>] [PROPERTIES <name> <value> ...])
# One gtest executable per library; XVFB runs it under Xvfb with a real GL. PROPERTIES are
# given to each of the program's suites (its ctest tests exist only once it is built).
# MEMORY_MB: a window suite's peak memory with everything it starts, in the normal build.
function(tavoro_add_test name)
  cmake_parse_arguments(ARG "XVFB" "TIMEOUT;MEMORY_MB" "SOURCES;DEPENDS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _tavoro_common(${name})
  # Test files are unity-built too: keep file-private helpers' names specific to the file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 8)
  _tavoro_unoptimised(${name} PCH tavoro_pch_tests)
  _tavoro_moc_only_if_needed(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} tavoro_testing GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(TAVORO_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  if(ARG_XVFB)
    # The window suites take ctest's "memory" resource (in MB), which `make test` sizes to the
    # memory free: side by side they stay within it. (Sanitized, at about 2.5 times, two dozen
    # of them once ran the machine out of memory, and the kernel killed a test and a page process.)
    if(NOT ARG_MEMORY_MB)
      set(ARG_MEMORY_MB 700)
    endif()
    if(TAVORO_SANITIZE)
      math(EXPR ARG_MEMORY_MB "${ARG_MEMORY_MB} * 5 / 2")
    endif()
    list(APPEND ARG_PROPERTIES RESOURCE_GROUPS "memory:${ARG_MEMORY_MB}")
    _tavoro_add_test_suites(${name} ${ARG_TIMEOUT} "${ARG_PROPERTIES}" WINDOW)
  else()
    _tavoro_add_test_suites(${name} ${ARG_TIMEOUT} "${ARG_PROPERTIES}")
  endif()
endfunction()

# One ctest test per GoogleTest suite, <program>:<suite>, run in a process of its own (see
# cmake/TestSuites.cmake). The suites are listed when the program links; a program whose list
# is missing (not built) shows as one failing test. A suite may take its cases' time limit
# several times over, up to a bound that still catches a hang. With WINDOW, the suites are
# window tests: each in an Xvfb of its own with a real GL and the program's whole time limit.
# Window programs are the longest; split, their suites spread over the slots instead of one
# program holding a slot for minutes while the others finish.
function(_tavoro_add_test_suites name timeout extra_properties)
  set(window "${ARGN}")
  set(extra "")
  foreach(item IN LISTS extra_properties)
    string(APPEND extra " \"${item}\"")
  endforeach()
  if(extra)
    set(extra "
    set_tests_properties(\"${name}:\${suite}\" PROPERTIES${extra})")
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.txt)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${CMAKE_COMMAND} -D MODE=LIST -D PROGRAM=$<TARGET_FILE:${name}> -D OUTPUT=${list_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake
    VERBATIM)
  math(EXPR longest "${timeout} * 6")
  if(window)
    # Each suite's server picks a free display itself (scripts/run-on-xvfb): suites and copies
    # of a suite that start at the same moment never share one.
    # -noreset: the server does not start afresh under the test whenever its last client leaves.
    # The software renderer draws in the render thread itself: its pool of a thread per core,
    # one pool per test program running side by side, made a window test take 30-70 % more
    # processor time for no faster a run.
    set(command "\"${PROJECT_SOURCE_DIR}/scripts/run-on-xvfb\" -s \"-screen 0 1920x1080x24 -noreset\" \"$<TARGET_FILE:${name}>\"")
    set(properties "ENVIRONMENT \"QT_QPA_PLATFORM=xcb;LP_NUM_THREADS=0\" TIMEOUT ${timeout} LABELS ui")
    set(slots 1)
    # one not timed yet is taken for one of the longest, as window suites mostly are
    set(unmeasured "else()
      set_tests_properties(\"${name}:\${suite}\" PROPERTIES COST ${timeout})")
  else()
    set(unmeasured "")
    set(slots ${TAVORO_TEST_SLOTS_PER_TEST})
    set(command "\"$<TARGET_FILE:${name}>\"")
    set(properties "ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;LP_NUM_THREADS=0\" TIMEOUT \${limit}
      PROCESSORS ${TAVORO_TEST_SLOTS_PER_TEST}")
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT "\
if(EXISTS \"${list_file}\")
  file(STRINGS \"${list_file}\" suites)
  # A fresh checkout has no timings of its own: told how long each suite took on two cores,
  # ctest starts the longest first rather than leave one running alone at the end.
  file(STRINGS \"${PROJECT_SOURCE_DIR}/tests/test_seconds.txt\" measured REGEX \"^${name}:\")
  foreach(line IN LISTS measured)
    string(REPLACE \"${name}:\" \"\" line \"\${line}\")
    string(REPLACE \" \" \";\" fields \"\${line}\")
    list(GET fields 0 suite)
    list(GET fields 1 seconds)
    set(\"seconds_\${suite}\" \${seconds})
  endforeach()
  foreach(line IN LISTS suites)
    string(REPLACE \" \" \";\" fields \"\${line}\")
    list(GET fields 0 suite)
    list(GET fields 1 cases)
    math(EXPR limit \"${timeout} * \${cases}\")
    if(limit GREATER ${longest})
      set(limit ${longest})
    endif()
    add_test(\"${name}:\${suite}\" ${command} \"--gtest_filter=\${suite}.*\")
    set_tests_properties(\"${name}:\${suite}\" PROPERTIES ${properties})${extra}
    if(DEFINED \"seconds_\${suite}\")
      math(EXPR cost \"\${seconds_\${suite}} * ${slots}\")
      set_tests_properties(\"${name}:\${suite}\" PROPERTIES COST \${cost})
    ${unmeasured}
    endif()
  endforeach()
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Gives tests registered by name (not a program's suites) their COST from tests/test_seconds.txt.
function(tavoro_measured_cost)
  set(table ${PROJECT_SOURCE_DIR}/tests/test_seconds.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  foreach(test IN LISTS ARGN)
    file(STRINGS ${table} line REGEX "^${test} ")
    if(line)
      string(REPLACE " " ";" fields "${line}")
      list(GET fields 1 seconds)
      set_tests_properties(${test} PROPERTIES COST ${seconds})
    endif()
  endforeach()
endfunction()

# Benchmarks stay out of the default build (and so out of `make test`); `make bench` builds
# them through tavoro_benchmarks.
function(tavoro_add_bench name)
  add_executable(${name} EXCLUDE_FROM_ALL ${ARGN} ${PROJECT_SOURCE_DIR}/bench/bench_closed_network.cpp)
  _tavoro_common(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  if(NOT TARGET tavoro_benchmarks)
    add_custom_target(tavoro_benchmarks)
  endif()
  add_dependencies(tavoro_benchmarks ${name})
endfunction()

# tavoro_add_fuzz_target(<name> SOURCE <file> DEPENDS <libraries>...)
# One libFuzzer entry point over a parser of outside or stored input; its seeds and every
# reproducer found live in tests/fuzz/<name>/. The fuzz build (TAVORO_FUZZ, `make fuzz`) makes
# fuzz_<name> with the sanitizers; the normal build links every entry point into one program,
# fuzz_replay, and its test fuzz_replay_<name> feeds each corpus file to the entry point once.
# (A program per target cost a link and a moc run each for a few lines of code.)
function(tavoro_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPENDS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/${name})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "fuzz target ${name} has no corpus folder ${corpus}")
  endif()
  if(TAVORO_FUZZ)
    set(target fuzz_${name})
    add_executable(${target} ${ARG_SOURCE})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(tavoro_fuzz_targets ${target})
    _tavoro_common(${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTOUIC OFF)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz/support)
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
    return()
  endif()
  set(target fuzz_replay)
  if(NOT TARGET ${target})
    set(entries ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay_entries.cpp)
    add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/fuzz/support/fuzz_replay_main.cpp ${entries})
    _tavoro_common(${target})
    _tavoro_unoptimised(${target})
    # Each entry point's file keeps its helpers in an unnamed namespace: no unity build.
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTOUIC OFF)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz/support)
    cmake_language(DEFER CALL _tavoro_write_fuzz_replay_entries)
  endif()
  target_sources(${target} PRIVATE ${ARG_SOURCE})
  # Every file names its entry point as libFuzzer wants it; here each gets a name of its own.
  set_property(SOURCE ${ARG_SOURCE} APPEND PROPERTY COMPILE_DEFINITIONS
    LLVMFuzzerTestOneInput=tavoro_fuzz_${name} LLVMFuzzerInitialize=tavoro_fuzz_initialize_${name})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS})
  add_test(NAME fuzz_replay_${name} COMMAND ${target} ${name} ${corpus})
  set_tests_properties(fuzz_replay_${name} PROPERTIES TIMEOUT 60 LABELS fuzz
    PROCESSORS ${TAVORO_TEST_SLOTS_PER_TEST})
  tavoro_measured_cost(fuzz_replay_${name})
  set_property(GLOBAL APPEND PROPERTY TAVORO_FUZZ_REPLAYS ${name})
endfunction()

# The table of entry points fuzz_replay looks a target's name up in.
function(_tavoro_write_fuzz_replay_entries)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay_entries.cpp)
  get_property(names GLOBAL PROPERTY TAVORO_FUZZ_REPLAYS)
  set(declarations "")
  set(rows "")
  foreach(name IN LISTS names)
    string(APPEND declarations
      "extern \"C\" int tavoro_fuzz_${name}(const std::uint8_t *data, std::size_t size);\n"
      "extern \"C\" __attribute__((weak)) int tavoro_fuzz_initialize_${name}(int *argc, char ***argv);\n")
    string(APPEND rows "    {\"${name}\", tavoro_fuzz_${name}, tavoro_fuzz_initialize_${name}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "// Generated by CMake (tavoro_add_fuzz_target).
#include \"fuzz_replay.h\"

${declarations}
namespace tavoro::fuzz {

const std::vector<ReplayEntry> &replayEntries()
{
    static const std::vector<ReplayEntry> entries = {
${rows}    };
    return entries;
}

} // namespace tavoro::fuzz
" @ONLY)
endfunction()
