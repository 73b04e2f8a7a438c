# Refuses an include that runs up the window's floors. Usage:
#   cmake -DTOLVAN_SOURCE_ROOT=<dir holding src/> [-DTOLVAN_STAMP=<file>] -P check_floors.cmake
# Floors, bottom up: the layers under the window (language, engine, speech,
# json, ...), the settings store (settings_store), the kit's logic
# (window/logic), the kit (window), the controllers' logic (<folder>/logic),
# the controllers, the top's logic (app/logic) and the top (app). A file may
# include its own floor and what lies under it; a logic/ floor includes only
# logic/ floors (they build without the toolkit). On the controllers' floors
# a folder includes no other controller folder but dialogs/ (the spoken
# dialogs they open): what two of them share belongs in the kit. Every
# offending include is named, then the check fails.
cmake_minimum_required(VERSION 3.25)
if(NOT TOLVAN_SOURCE_ROOT)
  message(FATAL_ERROR "check_floors: TOLVAN_SOURCE_ROOT is not set")
endif()
set(_controllers console input editor settings dialogs online help)

# The floor a path below src/ stands on ("console/logic/x.h" -> controller_logic).
function(_floor_of path out)
  string(REGEX MATCH "^([^/]+)/(logic/)?" _m "${path}")
  set(_top "${CMAKE_MATCH_1}")
  set(_logic "${CMAKE_MATCH_2}")
  if(NOT _m)
    set(_floor base)
  elseif(_top STREQUAL "app")
    set(_floor app)
  elseif(_top STREQUAL "settings_store")
    set(_floor settings_store)
  elseif(_top STREQUAL "window")
    set(_floor kit)
  elseif(_top IN_LIST _controllers)
    set(_floor controllers)
  else()
    set(_floor base)
  endif()
  if(_logic AND NOT _floor MATCHES "^(base|settings_store)$")
    set(_floor ${_floor}_logic)
  endif()
  set(${out} ${_floor} PARENT_SCOPE)
endfunction()

# What each floor may include.
set(_may_base base)
set(_may_settings_store base settings_store)
set(_may_kit_logic base settings_store kit_logic)
set(_may_kit ${_may_kit_logic} kit)
set(_may_controllers_logic ${_may_kit_logic} controllers_logic)
set(_may_controllers ${_may_kit} controllers_logic controllers)
set(_may_app_logic ${_may_controllers_logic} app_logic)
set(_may_app ${_may_controllers} app_logic app)

file(GLOB_RECURSE _files RELATIVE "${TOLVAN_SOURCE_ROOT}/src"
  "${TOLVAN_SOURCE_ROOT}/src/*.h" "${TOLVAN_SOURCE_ROOT}/src/*.cpp")
list(SORT _files)
set(_refused)
foreach(_file IN LISTS _files)
  _floor_of("${_file}" _from)
  file(STRINGS "${TOLVAN_SOURCE_ROOT}/src/${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" _included "${_line}")
    # A name without a folder is the including file's neighbour.
    if(NOT _included MATCHES "/")
      continue()
    endif()
    _floor_of("${_included}" _to)
    if(NOT _to IN_LIST _may_${_from})
      list(APPEND _refused "src/${_file} (${_from}) includes ${_included} (${_to})")
    elseif(_from MATCHES "^controllers" AND _to MATCHES "^controllers")
      string(REGEX MATCH "^[^/]+" _from_folder "${_file}")
      string(REGEX MATCH "^[^/]+" _to_folder "${_included}")
      if(NOT _to_folder STREQUAL _from_folder AND NOT _to_folder STREQUAL "dialogs")
        list(APPEND _refused "src/${_file} (${_from_folder}) includes ${_included} (${_to_folder})")
      endif()
    endif()
  endforeach()
endforeach()

if(_refused)
  list(JOIN _refused "\n  " _text)
  message(FATAL_ERROR "Includes that run up the window's floors or across its controllers:\n  ${_text}\n"
    "A file includes only its own floor and those under it; a controller folder "
    "includes no other controller folder but dialogs/ (cmake/check_floors.cmake).")
endif()
if(TOLVAN_STAMP)
  file(TOUCH "${TOLVAN_STAMP}")
endif()
