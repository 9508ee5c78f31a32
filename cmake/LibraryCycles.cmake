# Refuses a cycle among the libraries of the tree. CMake lets static libraries
# link each other both ways, and lld resolves such a cycle where GNU ld does
# not: a build would then depend on the linker. Every library's links must go
# one way, as its includes do.

include(${CMAKE_CURRENT_LIST_DIR}/LinkedLibraries.cmake)

# Fails the configure step, naming the libraries of a cycle, when one
# library of the tree links back to itself.
function(ostenval_refuse_library_cycles)
    ostenval_targets_below(${PROJECT_SOURCE_DIR} targets)
    set(libraries "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "LIBRARY$")
            list(APPEND libraries ${target})
            ostenval_linked_libraries(${target} links_${target})
        endif()
    endforeach()
    foreach(start IN LISTS libraries)
        # Breadth first from the start's links, remembering how each library
        # was reached, until the start itself is reached again.
        # seen_<library> holds the start from which the library was last seen.
        set(queue ${links_${start}})
        foreach(library IN LISTS queue)
            set(seen_${library} ${start})
            set(from_${library} ${start})
        endforeach()
        while(queue)
            list(POP_FRONT queue current)
            if(current STREQUAL start)
                set(path ${start})
                set(step ${from_${start}})
                while(NOT step STREQUAL start)
                    list(PREPEND path ${step})
                    set(step ${from_${step}})
                endwhile()
                list(PREPEND path ${start})
                list(JOIN path " -> " cycle)
                message(FATAL_ERROR "Libraries link each other in a cycle: ${cycle}. "
                                    "Links must go one way, as includes do.")
            endif()
            foreach(next IN LISTS links_${current})
                if(NOT "${seen_${next}}" STREQUAL start)
                    set(seen_${next} ${start})
                    list(APPEND queue ${next})
                    set(from_${next} ${current})
                endif()
            endforeach()
        endwhile()
    endforeach()
endfunction()
