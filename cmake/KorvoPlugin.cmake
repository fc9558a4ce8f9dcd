# Builds an FFGL plugin: a loadable module that exports exactly plugMain and SetLogCallback.
#
#   korvo_add_plugin(<target> OUTPUT_NAME <name> [OUTPUT_DIRECTORY <dir>]
#                    SOURCES <file>... LIBRARIES <lib>...)
#
# The result is <name>.so on Linux, <name>.dll on Windows and the bundle <name>.bundle on macOS.
set(KORVO_EXPORTS_DIR "${CMAKE_CURRENT_LIST_DIR}/exports")

function(korvo_add_plugin target)
    cmake_parse_arguments(PLUGIN "" "OUTPUT_NAME;OUTPUT_DIRECTORY" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT PLUGIN_OUTPUT_NAME)
        set(PLUGIN_OUTPUT_NAME ${target})
    endif()
    if(NOT PLUGIN_OUTPUT_DIRECTORY)
        set(PLUGIN_OUTPUT_DIRECTORY "${KORVO_PLUGIN_OUTPUT_DIR}")
    endif()

    add_library(${target} MODULE ${PLUGIN_SOURCES})
    target_link_libraries(${target} PRIVATE korvo_entry ${PLUGIN_LIBRARIES})
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${PLUGIN_OUTPUT_NAME}"
        LIBRARY_OUTPUT_DIRECTORY "${PLUGIN_OUTPUT_DIRECTORY}"
        RUNTIME_OUTPUT_DIRECTORY "${PLUGIN_OUTPUT_DIRECTORY}")

    if(WIN32)
        target_sources(${target} PRIVATE "${KORVO_EXPORTS_DIR}/plugin.def")
    elseif(APPLE)
        set_target_properties(${target} PROPERTIES BUNDLE TRUE BUNDLE_EXTENSION bundle)
        target_link_options(${target} PRIVATE
            "LINKER:-exported_symbols_list,${KORVO_EXPORTS_DIR}/plugin.exports")
    else()
        target_link_options(${target} PRIVATE
            "LINKER:--version-script=${KORVO_EXPORTS_DIR}/plugin.map"
            "LINKER:--no-undefined")
        set_property(TARGET ${target} APPEND PROPERTY
            LINK_DEPENDS "${KORVO_EXPORTS_DIR}/plugin.map")
    endif()
endfunction()
