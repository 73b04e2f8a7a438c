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
endfunction()

# tolvan_layer_tests(<layer> libs...): one test program per tests/<layer>/*_test.cpp,
# so a broken file holds up only its own tests.
function(tolvan_layer_tests layer)
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${layer}/*_test.cpp")
  file(GLOB _support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${layer}/support/*.cpp")
  foreach(_test IN LISTS _tests)
    get_filename_component(_name "${_test}" NAME_WE)
    set(_target "${layer}_${_name}")
    add_executable(${_target} "${_test}" ${_support})
    set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    target_include_directories(${_target} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
    target_compile_definitions(${_target} PRIVATE
      TOLVAN_STAGE_DIR="${TOLVAN_STAGE_DIR}"
      TOLVAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      TOLVAN_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(${_target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${_target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${layer})
  endforeach()
endfunction()
