# Build rules shared by the whole tree.
#
#   qel_options              interface target every library and program links: warnings, defines,
#                            the native Win32 stand-in headers, the static Windows runtime.
#   qel_add_test(NAME n SOURCES ... [LIBS ...] [INCLUDES ...] [NATIVE_ONLY|WIN32_ONLY] [GUI] [TIMEOUT s] [NO_MAIN]
#                [UNITY])
#                            a GoogleTest executable registered with ctest (under Wine on the
#                            cross build). GUI tests need a display and carry the label "gui".
#                            UNITY compiles its sources in batches, as the libraries are (an area's
#                            tests in one executable: see qel_use_unity_builds).
#   qel_add_fuzzer(NAME n SOURCES ... [LIBS ...] [CORPUS dir])
#                            a libFuzzer target, built only with QEL_FUZZ on the native tree.

if(WIN32)
  enable_language(RC)
endif()

add_library(qel_options INTERFACE)
target_compile_options(qel_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX,C>:-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers>
  # The class library's idiom asks a possibly null wrapper for its handle (pWnd->GetSafeHwnd()).
  # Keep the optimiser from concluding "non-null" from such a call and dropping later null tests.
  $<$<COMPILE_LANGUAGE:CXX,C>:-fno-delete-null-pointer-checks>)
if(WIN32)
  # ANSI Win32: never UNICODE. Static runtime so the programs need no mingw DLLs.
  target_compile_definitions(qel_options INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX
    _CRT_SECURE_NO_WARNINGS)
  target_link_options(qel_options INTERFACE -static -static-libgcc -static-libstdc++)
else()
  target_include_directories(qel_options SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/platform/native/include)
  target_compile_definitions(qel_options INTERFACE QEL_NATIVE=1)
  find_package(Threads REQUIRED)
  target_link_libraries(qel_options INTERFACE Threads::Threads)
endif()

# Links with lld where the compiler can: a test executable links in about a fifth of the time GNU ld
# takes, and the links of the many test executables are a good part of a clean build. The mingw-w64
# compiler finds lld only through the link scripts/setup.d/lld.sh makes; without it (or without lld)
# the tree links with GNU ld as before.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -fuse-ld=lld -Wl,--version
  OUTPUT_VARIABLE _ld_version ERROR_QUIET RESULT_VARIABLE _ld_rc)
if(_ld_rc EQUAL 0 AND _ld_version MATCHES "LLD")
  target_link_options(qel_options INTERFACE -fuse-ld=lld)
endif()

if(QEL_SANITIZE OR QEL_FUZZ)
  if(WIN32)
    message(FATAL_ERROR "sanitizers and fuzzing are for the native tree")
  endif()
  set(_san "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
  if(QEL_FUZZ)
    string(APPEND _san " -fsanitize=fuzzer-no-link")
  endif()
  string(APPEND CMAKE_C_FLAGS " ${_san}")
  string(APPEND CMAKE_CXX_FLAGS " ${_san}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
endif()

# GoogleTest from Debian's source package, built in each tree (also cross-built for Windows).
set(QEL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${QEL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL)
if(WIN32)
  foreach(t gtest gtest_main gmock gmock_main)
    target_link_options(${t} INTERFACE -static)
  endforeach()
endif()

set(QEL_TEST_OPT -O0 -g0)

function(qel_add_test)
  cmake_parse_arguments(T "NATIVE_ONLY;WIN32_ONLY;GUI;NO_MAIN;UNITY" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;INCLUDES" ${ARGN})
  if(T_NATIVE_ONLY AND WIN32)
    return()
  endif()
  if(T_WIN32_ONLY AND NOT WIN32)
    return()
  endif()
  if(QEL_FUZZ)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_INCLUDES)
    target_include_directories(${T_NAME} PRIVATE ${T_INCLUDES})
  endif()
  if(T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gmock gtest qel_options)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gmock gtest_main qel_options)
  endif()
  # Test bodies are compiled without optimisation or debug information: they are most of the compile
  # time of a tree and a small part of its run time; the code under test keeps its libraries' options
  # (line tables in sanitizer reports), and a failed assertion names its own file and line. The tests'
  # precompiled header is built the same way (see qel_use_precompiled_headers).
  set_property(TARGET ${T_NAME} PROPERTY QEL_TEST_BODY ON)
  if(T_UNITY)
    set_property(TARGET ${T_NAME} PROPERTY QEL_TEST_UNITY ON)
  endif()
  target_compile_options(${T_NAME} PRIVATE ${QEL_TEST_OPT})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1)
  set(labels ${T_LABELS})
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${labels}"
    ENVIRONMENT "QEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};QEL_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# The fuzz tree builds only what its fuzz targets need: scripts/test builds this target there.
if(QEL_FUZZ)
  add_custom_target(qel_fuzzers)
endif()

function(qel_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT QEL_FUZZ)
    return()
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  add_dependencies(qel_fuzzers ${F_NAME})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} qel_options)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  set(corpus_args)
  if(F_CORPUS)
    # libFuzzer writes new inputs into the first directory: give it a scratch copy.
    set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${F_NAME})
    add_test(NAME ${F_NAME}
      COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && cp -r '${F_CORPUS}'/. '${work}'/ && exec '$<TARGET_FILE:${F_NAME}>' -runs=${F_RUNS} -max_total_time=60 -rss_limit_mb=4096 '${work}'")
  else()
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} -runs=${F_RUNS} -max_total_time=60 -rss_limit_mb=4096)
  endif()
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 180 LABELS fuzz)
endfunction()

# The grid library's resources (bitmaps and cursors that resources/grid/make_media.py draws, and
# resources/grid/grid.rc) compiled into a Windows program or test that starts the grid engine. The
# media are made once per build tree, by the first directory that asks, into
# <build>/resources/grid; every target waits for them.
function(qel_add_grid_resources target)
  if(NOT WIN32)
    return()
  endif()
  set(media ${CMAKE_BINARY_DIR}/resources/grid)
  set(stamp ${media}/media.stamp)
  if(NOT TARGET qel_grid_media)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/resources/grid/make_media.py ${media}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${CMAKE_SOURCE_DIR}/resources/grid/make_media.py
      COMMENT "Making the grid's bitmaps and cursors")
    add_custom_target(qel_grid_media DEPENDS ${stamp})
  endif()
  set(rc ${CMAKE_SOURCE_DIR}/resources/grid/grid.rc)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${stamp};${CMAKE_SOURCE_DIR}/resources/grid/grid_res.h")
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${media} ${CMAKE_SOURCE_DIR}/resources/grid)
  add_dependencies(${target} qel_grid_media)
endfunction()

# Precompiled headers. The Windows headers alone are about two seconds of every Windows translation
# unit and GoogleTest as much again of every test; parsed once per tree instead of once per file, they
# halve a clean build. Every C++ target of the tree reuses one of two precompiled headers (programs and
# libraries; tests, which add GoogleTest), so all see the same headers first. The fuzz tree (clang,
# which refuses a header built with other options instead of falling back) and targets with options
# of their own compile as before.
function(qel_use_precompiled_headers)
  if(QEL_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(common <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory> <set>
    <string> <utility> <vector>)
  if(WIN32)
    # Winsock 2 must come before the Windows headers, which would otherwise bring the old Winsock.
    list(PREPEND common <winsock2.h> <ws2tcpip.h> <windows.h>)
  endif()
  set(pch_dir ${CMAKE_BINARY_DIR}/_pch)
  list(TRANSFORM common PREPEND "#include ")
  list(JOIN common "\n" lib_lines)
  # Written only when their text changes: a newer header would rebuild the precompiled headers and
  # with them every file of the tree at each new configure (any edit of a CMakeLists.txt).
  file(CONFIGURE OUTPUT ${pch_dir}/qel_pch.h CONTENT "${lib_lines}\n")
  file(CONFIGURE OUTPUT ${pch_dir}/qel_pch_test.h CONTENT "${lib_lines}\n#include <gtest/gtest.h>\n#include <gmock/gmock.h>\n")
  file(CONFIGURE OUTPUT ${pch_dir}/pch.cpp CONTENT "// Only carries the precompiled headers of the tree.\n")
  add_library(qel_pch_lib STATIC ${pch_dir}/pch.cpp)
  target_link_libraries(qel_pch_lib PRIVATE qel_options)
  target_precompile_headers(qel_pch_lib PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${pch_dir}/qel_pch.h>)
  add_library(qel_pch_test STATIC ${pch_dir}/pch.cpp)
  target_link_libraries(qel_pch_test PRIVATE qel_options gmock gtest)
  target_compile_options(qel_pch_test PRIVATE ${QEL_TEST_OPT})
  target_precompile_headers(qel_pch_test PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${pch_dir}/qel_pch_test.h>)

  qel_cxx_targets(targets)
  foreach(t IN LISTS targets)
    get_target_property(own_options ${t} COMPILE_OPTIONS)
    get_target_property(test_body ${t} QEL_TEST_BODY)
    if(test_body AND "${own_options}" STREQUAL "${QEL_TEST_OPT}")
      set(own_options) # the tests' own optimisation level, which their precompiled header shares
    endif()
    if(t MATCHES "^qel_pch_" OR own_options)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs MATCHES "(^|;)(gtest|gtest_main|gmock|gmock_main)(;|$)")
      if(NOT test_body)
        # A test driver declared by hand is a test body too, built as its precompiled header is.
        target_compile_options(${t} PRIVATE ${QEL_TEST_OPT})
      endif()
      target_precompile_headers(${t} REUSE_FROM qel_pch_test)
    else()
      target_precompile_headers(${t} REUSE_FROM qel_pch_lib)
    endif()
  endforeach()
endfunction()

# The C++ programs, libraries and tests of the source tree (not GoogleTest's) into `var`.
function(qel_cxx_targets var)
  set(found)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      get_target_property(src_dir ${t} SOURCE_DIR)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR NOT src_dir MATCHES "^${CMAKE_SOURCE_DIR}")
        continue()
      endif()
      get_target_property(sources ${t} SOURCES)
      if(sources MATCHES "\\.(cpp|cc)(;|$)")
        list(APPEND found ${t})
      endif()
    endforeach()
  endwhile()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# Unity builds: each library compiles its sources in batches, one translation unit per batch, so the
# headers of a batch (the class layer's, the grid's) are read once instead of once per file; that
# cuts the libraries' compile time to about a third. A test executable declared UNITY (one per area,
# holding the area's test files) is batched the same way: a test file's own code is small, most of
# its compile time is the headers and the templates (GoogleTest's, the containers') every file
# instantiates again. Other tests compile file by file. Two files of one batch must not define the
# same name at file scope (anonymous namespaces, statics): a file that does compiles on its own,
# listed in QEL_UNITY_ALONE (paths from the source root; one ending in "/" names every file of a
# directory whose files repeat each other's helper names). QEL_UNITY=OFF builds every file on its
# own. Two file-local helpers of one name with different parameters are worse than a clash: in one
# batch they become overloads and a call may quietly take the other one (the simulator once wrote
# record keys with half their digits that way), so file-local helpers get names of their own.
set(QEL_UNITY_ALONE
  grid/controls/CGXDateTimeCtrl.cpp
  grid/features/CGXGridParamCopyOperatorImp.cpp
  grid/features/CGXGridProfileImp.cpp
  grid/window/CGXGridCoreMessages.cpp
  grid/window/gridfeatures/
  platform/native/src/time.cpp
  reredav/reduction/CReductionEngine.cpp
  toolkit/SECImage.cpp)

function(qel_use_unity_builds)
  if(NOT QEL_UNITY)
    return()
  endif()
  qel_cxx_targets(targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(test_unity ${t} QEL_TEST_UNITY)
    if(NOT type MATCHES "LIBRARY$" AND NOT test_unity)
      continue()
    endif()
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QEL_UNITY_BATCH})
    get_target_property(src_dir ${t} SOURCE_DIR)
    get_target_property(sources ${t} SOURCES)
    foreach(src IN LISTS sources)
      get_filename_component(path ${src} ABSOLUTE BASE_DIR ${src_dir})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
      foreach(alone IN LISTS QEL_UNITY_ALONE)
        string(FIND "${rel}" "${alone}" at)
        if(rel STREQUAL alone OR (alone MATCHES "/$" AND at EQUAL 0))
          set_source_files_properties(${path} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
