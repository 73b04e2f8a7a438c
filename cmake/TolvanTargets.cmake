# tolvan_layer_library(<layer> [PUBLIC deps...]): one static library per layer
# from every .cpp in src/<layer>/ (new files are picked up on the next build).
function(tolvan_layer_library layer)
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_library(tolvan_${layer} STATIC ${_sources})
  target_include_directories(tolvan_${layer} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(tolvan_${layer} PUBLIC Threads::Threads ${ARGN})
  tolvan_precompile_std(tolvan_${layer})
  if(TOLVAN_UNITY)
    tolvan_unity_groups(tolvan_${layer})
  endif()
endfunction()

# The standard headers nearly every file of ours includes, compiled once per
# target instead of once per file.
function(tolvan_precompile_std target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <atomic> <chrono> <cstdint> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <string> <string_view> <thread> <utility>
    <variant> <vector>)
endfunction()

# tolvan_layer_tests(<layer> libs...): one test program per layer from every
# tests/<layer>/*_test.cpp plus tests/<layer>/support/*.cpp. One program per
# layer rather than per file: linking and the shared support code then cost
# once, which is most of a fresh build. Each test stays its own ctest test
# (own process, labelled with the layer), so tests cannot leak state into
# each other. Test files keep their helpers in anonymous namespaces, since
# they now share a program.
function(tolvan_layer_tests layer)
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${layer}/*_test.cpp")
  file(GLOB _support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${layer}/support/*.cpp")
  if(NOT _tests)
    return()
  endif()
  set(_target ${layer}_tests)
  add_executable(${_target} ${_tests} ${_support})
  set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_include_directories(${_target} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${_target} PRIVATE
    TOLVAN_STAGE_DIR="${TOLVAN_STAGE_DIR}"
    TOLVAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TOLVAN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${_target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  tolvan_sanitizer_defaults(${_target})
  target_precompile_headers(${_target} PRIVATE <gtest/gtest.h>)
  # Test code needs no heavy optimising; the libraries under test keep the
  # build type's flags (a later -O wins).
  tolvan_test_code_options(${_target})
  tolvan_precompile_std(${_target})
  gtest_discover_tests(${_target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${layer})
endfunction()

# The toolkit headers most window files read, compiled once per target on
# top of the standard ones.
function(tolvan_precompile_window target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <atomic> <chrono> <cstdint> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <string> <string_view> <thread> <utility>
    <variant> <vector>
    <wx/app.h> <wx/button.h> <wx/dialog.h> <wx/frame.h> <wx/menu.h>
    <wx/msgdlg.h> <wx/generic/msgdlgg.h> <wx/panel.h> <wx/sizer.h>
    <wx/textctrl.h> ${ARGN})
endfunction()

# tolvan_sanitizer_defaults(<executable>): in a sanitized build, the
# project's sanitizer options and leak suppressions go into the program.
function(tolvan_sanitizer_defaults target)
  if(TOLVAN_SANITIZE)
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/sanitizers/default_options.cpp")
    set_source_files_properties("${CMAKE_SOURCE_DIR}/tests/sanitizers/default_options.cpp" TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_PRECOMPILE_HEADERS ON
      COMPILE_DEFINITIONS TOLVAN_SANITIZER_DIR="${CMAKE_SOURCE_DIR}/tests/sanitizers")
  endif()
endfunction()

# tolvan_test_code_options(<target>): test code is compiled lightly. In the
# sanitized build it stays instrumented but unoptimised: the sanitizers'
# checks over the assertion macros' code make an optimised test file take
# up to twice as long to compile, while the code under test keeps -O1.
function(tolvan_test_code_options target)
  if(TOLVAN_UNITY)
    tolvan_unity_groups(${target})
  endif()
  if(TOLVAN_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  else()
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  endif()
endfunction()

# tolvan_unity_groups(<target>): a fresh build spends most of its time on
# test files, each compiling the same test-framework and library templates
# again; compiled about six to a unit they take a third of that time. A
# file's unit comes from a hash of its name, and the number of units is a
# power of two: a new file joins one unit, and when the count doubles every
# unit splits in two, so files that compiled apart never meet later. Files
# in one unit share one translation unit: their file-local names must differ.
# A file that includes X11's headers compiles alone.
function(tolvan_unity_groups target)
  # A library goes twelve files to a unit: fewer units build faster, and its
  # files are compiled alone in the check of ./run's build.
  set(_per_unit 6)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "STATIC_LIBRARY")
    set(_per_unit 12)
  endif()
  get_target_property(_sources ${target} SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH _sources _count)
  math(EXPR _wanted "(${_count} + ${_per_unit} - 1) / ${_per_unit}")
  set(_groups 1)
  while(_groups LESS _wanted)
    math(EXPR _groups "${_groups} * 2")
  endwhile()
  foreach(_source IN LISTS _sources)
    # X11's macros (KeyPress, None, Bool) would break the files after it.
    file(STRINGS "${_source}" _x11 REGEX "^#include <(X11/|gdk/gdkx)" LIMIT_COUNT 1)
    if(_x11)
      set_source_files_properties("${_source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    get_filename_component(_name "${_source}" NAME)
    string(MD5 _hash "${_name}")
    string(SUBSTRING "${_hash}" 0 6 _hex)
    math(EXPR _group "0x${_hex} % ${_groups}")
    set_source_files_properties("${_source}" PROPERTIES UNITY_GROUP "${target}_${_group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# tolvan_compile_alone(<target>): a unit hides a file's missing include
# behind the files before it, so every file of a unity-built target is also
# compiled on its own, for syntax only (a third of a full compile), as a
# build without units would compile it. Part of the default build, so a
# file that does not compile alone fails ./test as it would fail ./run.
function(tolvan_compile_alone target)
  get_target_property(_unity ${target} UNITY_BUILD)
  if(NOT _unity)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  # The first file of a unit comes after nothing: the unit already
  # compiles it as it would compile alone.
  set(_grouped)
  set(_seen)
  foreach(_source IN LISTS _sources)
    get_source_file_property(_group "${_source}" UNITY_GROUP)
    if(NOT _group)
      continue()
    endif()
    if(_group IN_LIST _seen)
      list(APPEND _grouped "${_source}")
    else()
      list(APPEND _seen "${_group}")
    endif()
  endforeach()
  add_library(${target}_alone OBJECT ${_grouped})
  foreach(_property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    set_property(TARGET ${target}_alone PROPERTY ${_property} "$<TARGET_PROPERTY:${target},${_property}>")
  endforeach()
  target_precompile_headers(${target}_alone REUSE_FROM ${target})
  set_target_properties(${target}_alone PROPERTIES
    CXX_COMPILER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/compile_alone.sh")
endfunction()
