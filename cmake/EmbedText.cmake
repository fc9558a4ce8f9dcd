# Turns text files (GLSL) into byte arrays compiled into a static library, reachable from C++ as
# std::string_view constants named after the files: shaders/common_library.glsl -> common_library.
#
#   korvo_embed_text(<target> NAMESPACE <ns> HEADER <name.h> FILES <file>...)
#
# The generated header is found as #include "<name.h>" by everything that links <target>.
set(KORVO_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedTextScript.cmake")

function(korvo_embed_text target)
    cmake_parse_arguments(EMBED "" "NAMESPACE;HEADER" "FILES" ${ARGN})
    if(NOT EMBED_NAMESPACE OR NOT EMBED_HEADER OR NOT EMBED_FILES)
        message(FATAL_ERROR "korvo_embed_text needs NAMESPACE, HEADER and FILES")
    endif()

    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded/${target}")
    set(out_header "${out_dir}/${EMBED_HEADER}")
    get_filename_component(header_stem "${EMBED_HEADER}" NAME_WE)
    set(out_source "${out_dir}/${header_stem}.cpp")

    set(inputs "")
    foreach(file IN LISTS EMBED_FILES)
        get_filename_component(absolute "${file}" ABSOLUTE)
        list(APPEND inputs "${absolute}")
    endforeach()
    string(REPLACE ";" "|" inputs_arg "${inputs}")

    add_custom_command(
        OUTPUT "${out_header}" "${out_source}"
        COMMAND "${CMAKE_COMMAND}"
            "-DNAMESPACE=${EMBED_NAMESPACE}"
            "-DHEADER=${out_header}"
            "-DSOURCE=${out_source}"
            "-DINPUTS=${inputs_arg}"
            -P "${KORVO_EMBED_SCRIPT}"
        DEPENDS ${inputs} "${KORVO_EMBED_SCRIPT}"
        COMMENT "Embedding ${EMBED_HEADER}"
        VERBATIM)

    add_library(${target} STATIC "${out_header}" "${out_source}")
    target_include_directories(${target} PUBLIC "${out_dir}")
    target_compile_features(${target} PUBLIC cxx_std_17)
endfunction()
