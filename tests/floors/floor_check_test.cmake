# The floor check on a tree of sample files: it names exactly the includes
# that run up or cross from one controller folder into another but dialogs/
# (and no allowed one), and fails.
execute_process(COMMAND "${CMAKE_COMMAND}" -DTOLVAN_SOURCE_ROOT=${CMAKE_CURRENT_LIST_DIR}/tree
                        -P "${TOLVAN_CHECK}"
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(_rc EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with includes that run up:\n${_out}${_err}")
endif()
string(REGEX MATCHALL "src/[^ \n]+ \\([a-z_]+\\) includes [^ \n]+ \\([a-z_]+\\)" _found "${_err}")
set(_expected
  "src/app/logic/menu_rows.cpp (app_logic) includes app/my_frame.h (app)"
  "src/app/logic/menu_rows.cpp (app_logic) includes console/output_area.h (controllers)"
  "src/console/logic/screen_rows.h (console) includes input/logic/key_buffer.h (input)"
  "src/console/logic/screen_rows.h (controllers_logic) includes window/key_helpers.h (kit)"
  "src/console/output_view.cpp (controllers) includes app/my_frame.h (app)"
  "src/console/output_view.cpp (console) includes input/logic/key_buffer.h (input)"
  "src/dialogs/spoken_box.cpp (dialogs) includes input/field_speech.h (input)"
  "src/help/logic/page_links.cpp (help) includes editor/logic/text_search.h (editor)"
  "src/input/typed_keys.h (controllers) includes app/key_sink.h (app)"
  "src/language/token_text.h (base) includes window/logic/app_constants.h (kit_logic)"
  "src/online/catalog_view.cpp (online) includes help/text_viewer_dialog.h (help)"
  "src/online/catalog_view.cpp (online) includes settings/window_settings.h (settings)"
  "src/settings/logic/stored_form.cpp (controllers_logic) includes settings/settings_dialog.h (controllers)"
  "src/settings_store/stored_values.cpp (settings_store) includes settings/logic/settings_form.h (controllers_logic)"
  "src/settings_store/stored_values.cpp (settings_store) includes window/logic/app_constants.h (kit_logic)"
  "src/window/logic/key_names.cpp (kit_logic) includes settings/logic/settings_form.h (controllers_logic)"
  "src/window/logic/key_names.cpp (kit_logic) includes settings/window_settings.h (controllers)"
  "src/window/service_box.h (kit) includes console/output_area.h (controllers)"
  "src/window/service_box.h (kit) includes settings/logic/settings_choices.h (controllers_logic)")
if(NOT _found STREQUAL _expected)
  list(JOIN _found "\n  " _f)
  list(JOIN _expected "\n  " _e)
  message(FATAL_ERROR "Refused:\n  ${_f}\nExpected:\n  ${_e}")
endif()
