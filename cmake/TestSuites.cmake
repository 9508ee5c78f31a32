# Run at build time, after a test program is linked: lists the program's test
# suites and writes a CTest file that runs each suite as one test, in a
# process of its own. A process per suite rather than per test: starting a
# sanitized program costs more than most tests take.
#
# cmake -D PROGRAM=<path> -D LABELS=<a,...> -D WORKING_DIRECTORY=<dir>
#       -D TIMEOUT=<seconds> -D PROCESSORS=<n> -D ENVIRONMENT=<a=b,...> -D OUTPUT=<file>
#       -P TestSuites.cmake
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                TIMEOUT 60
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${listing}")
endif()

# The lists come in with commas, which a build command keeps whole.
string(REPLACE "," ";" ENVIRONMENT "${ENVIRONMENT}")
string(REPLACE "," ";" LABELS "${LABELS}")
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite's line starts in the first column and ends in a point, after
    # which a typed suite's type may follow as a comment.
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite "${CMAKE_MATCH_1}")
        string(APPEND script
               "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
               "set_tests_properties([==[${suite}]==] PROPERTIES LABELS [==[${LABELS}]==]"
               " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] TIMEOUT ${TIMEOUT} PROCESSORS ${PROCESSORS}")
        string(APPEND script " ENVIRONMENT [==[${ENVIRONMENT}]==]")
        string(APPEND script ")\n")
    endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
