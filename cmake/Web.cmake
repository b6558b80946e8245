# The web page (scripts/web.sh configures this with emcmake): the engine as a
# standalone WebAssembly module that the page's own script loads, and the
# page's files beside it in web/.
set(PELLEX_WEB_DIR ${CMAKE_BINARY_DIR}/web)
# The page's display, compiled once for the module and its test twin.
pellex_layer(pellex_display_web display/web OBJECT DEPENDS pellex_engine pellex_render pellex_rules pellex_settings)
set(PELLEX_WEB_LINK_OPTIONS -sSTANDALONE_WASM --no-entry -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB
    -sERROR_ON_UNDEFINED_SYMBOLS=1)

add_executable(pellex_web)
target_link_libraries(pellex_web PRIVATE pellex_display_web)
target_link_options(pellex_web PRIVATE ${PELLEX_WEB_LINK_OPTIONS})
set_target_properties(pellex_web PROPERTIES OUTPUT_NAME pellexsaver SUFFIX .wasm RUNTIME_OUTPUT_DIRECTORY ${PELLEX_WEB_DIR})
pellex_warnings(pellex_web)

# The page's files, copied on every build so that an edit shows at once.
add_custom_target(pellex_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web ${PELLEX_WEB_DIR}
  COMMENT "Copying the web page")

# For the tests only: the same module with the simulator's trace lines.
# The trace's field names are the simulator's: its header alone.
pellex_layer(pellex_sim_fields tools/sim HEADERS DEPENDS pellex_core)
add_executable(pellex_web_trace ${CMAKE_SOURCE_DIR}/tests/web/TraceExport.cpp)
target_link_libraries(pellex_web_trace PRIVATE pellex_display_web pellex_sim_fields)
target_link_options(pellex_web_trace PRIVATE ${PELLEX_WEB_LINK_OPTIONS})
set_target_properties(pellex_web_trace PROPERTIES OUTPUT_NAME pellexsaver-trace SUFFIX .wasm
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
pellex_warnings(pellex_web_trace)
