# add_fuzz_target(<name> SOURCES <sources...> SEEDS <seed maker source> LIBS <libraries...>
#                 [DICTIONARY <file>])
# A libFuzzer program <name>_fuzz for a reader of outside data, and a small
# program <name>_seeds that writes its starting corpus into seeds/<name>/ of
# the build, with the reader's tokens beside it as seeds/<name>.dict when a
# dictionary is named. `make fuzz` (run by `make test`) runs every
# <name>_fuzz for a bounded time from its seeds; a crash fails the run.
add_custom_target(fuzz_targets)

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
endfunction()
