# add_fuzz_target(<name> SOURCES <sources...> SEEDS <seed maker source> LIBS <libraries...>
#                 [DICTIONARY <file>])
# A libFuzzer program <name>_fuzz for a reader of outside data, and a small
# program <name>_seeds that writes its starting corpus into seeds/<name>/ of
# the build, with the reader's tokens beside it as seeds/<name>.dict when a
# dictionary is named. `make fuzz` (run by `make test`) runs every
# <name>_fuzz for a bounded time from its seeds; a crash fails the run.
add_custom_target(fuzz_targets)

include(${CMAKE_CURRENT_LIST_DIR}/LinkedLibraries.cmake)

function(add_fuzz_target name)
    cmake_parse_arguments(ARG "" "SEEDS;DICTIONARY" "SOURCES;LIBS" ${ARGN})
    add_executable(${name}_fuzz ${ARG_SOURCES})
    target_link_libraries(${name}_fuzz PRIVATE ${ARG_LIBS})
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)

    add_executable(${name}_seeds ${ARG_SEEDS})
    target_link_libraries(${name}_seeds PRIVATE ${ARG_LIBS})
    set(seeds ${CMAKE_BINARY_DIR}/seeds/${name})
    set(stamp ${CMAKE_BINARY_DIR}/seeds/${name}.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
        COMMAND ${name}_seeds ${seeds}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${name}_seeds
        COMMENT "Writing the seeds of ${name}")
    if(ARG_DICTIONARY)
        configure_file(${ARG_DICTIONARY} ${CMAKE_BINARY_DIR}/seeds/${name}.dict COPYONLY)
    endif()
    add_custom_target(${name}_corpus DEPENDS ${stamp})
    add_dependencies(fuzz_targets ${name}_fuzz ${name}_corpus)
    set_property(GLOBAL APPEND PROPERTY OSTENVAL_FUZZ_PROGRAMS ${name}_fuzz)
endfunction()

# Whether `target`'s own compile options end with libFuzzer's coverage on.
function(_carries_fuzz_coverage target out)
    get_target_property(options ${target} COMPILE_OPTIONS)
    set(covered FALSE)
    foreach(option IN LISTS options)
        if(option MATCHES "^-fsanitize=(.*,)?fuzzer-no-link(,|$)")
            set(covered TRUE)
        elseif(option MATCHES "^-fno-sanitize=(.*,)?fuzzer-no-link(,|$)")
            set(covered FALSE)
        endif()
    endforeach()
    set(${out} ${covered} PARENT_SCOPE)
endfunction()

# Called once every fuzz target is defined. The product libraries are built
# with coverage, and the tools and tests are not, which keeps them cheap;
# a library of the tools that a fuzz target links (the lobby server's rooms,
# which the lobby protocol target drives) is what that target explores, so
# every library a fuzz target reaches gets coverage too. Says which carry it.
function(instrument_fuzzed_libraries)
    get_property(queue GLOBAL PROPERTY OSTENVAL_FUZZ_PROGRAMS)
    set(reached "")
    while(queue)
        list(POP_FRONT queue current)
        ostenval_linked_libraries(${current} linked)
        foreach(library IN LISTS linked)
            if(NOT library IN_LIST reached)
                list(APPEND reached ${library})
                list(APPEND queue ${library})
            endif()
        endforeach()
    endwhile()
    ostenval_targets_below(${PROJECT_SOURCE_DIR} targets)
    set(covered "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
            continue()
        endif()
        _carries_fuzz_coverage(${target} instrumented)
        if(NOT instrumented AND target IN_LIST reached)
            target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
            set(instrumented TRUE)
        endif()
        if(instrumented)
            list(APPEND covered ${target})
        endif()
    endforeach()
    list(SORT covered)
    list(LENGTH covered count)
    list(JOIN covered " " names)
    message(STATUS "Libraries built with coverage for the fuzz targets (${count}): ${names}")
endfunction()
