# Read by CTest when it loads the tests (a TEST_INCLUDE_FILES script, see korvo_add_check_tests):
# one test per ffglcheck check up to the level, named <prefix>.<check>, as `ffglcheck --list`
# names them, so that the checks run side by side and each is judged on its own time.
#
# Set before including: KORVO_CHECKER (ffglcheck), KORVO_CHECKED_PLUGIN, KORVO_CHECK_LEVEL,
# KORVO_CHECK_PREFIX, KORVO_CHECK_SKIP (checks left out), KORVO_CHECK_TIMEOUT (seconds, the
# check's own limit; CTest allows a minute more, so that the check can say what it was doing).
execute_process(COMMAND "${KORVO_CHECKER}" --list
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REGEX MATCHALL "level +[0-9]+ +[a-z0-9-]+" entries "${listing}")
if(NOT status EQUAL 0 OR NOT entries)
    # A test that fails and says why, rather than checks that silently vanish.
    add_test(${KORVO_CHECK_PREFIX} "${CMAKE_COMMAND}" -E echo
        "ffglcheck --list failed (${status}): ${errors}")
    set_tests_properties(${KORVO_CHECK_PREFIX} PROPERTIES WILL_FAIL TRUE)
    return()
endif()
math(EXPR ctest_timeout "${KORVO_CHECK_TIMEOUT} + 60")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "level +([0-9]+) +([a-z0-9-]+)" "\\1;\\2" fields "${entry}")
    list(GET fields 0 level)
    list(GET fields 1 check)
    list(FIND KORVO_CHECK_SKIP ${check} skipped)
    if(level LESS_EQUAL KORVO_CHECK_LEVEL AND skipped EQUAL -1)
        add_test(${KORVO_CHECK_PREFIX}.${check} "${KORVO_CHECKER}" --level ${KORVO_CHECK_LEVEL}
            --timeout ${KORVO_CHECK_TIMEOUT} --only ${check} "${KORVO_CHECKED_PLUGIN}")
        set_tests_properties(${KORVO_CHECK_PREFIX}.${check} PROPERTIES
            ENVIRONMENT "MESA_SHADER_CACHE_DISABLE=true" TIMEOUT ${ctest_timeout})
    endif()
endforeach()
