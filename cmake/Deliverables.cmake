# Every deliverable carries the project's version as its file and product
# version, in a version record (platform/win32/ElfVersionRecord.h) made here:
# one source for the program and one for the modules, which differ in the
# file type alone. Missing parts of the version count as 0.
foreach(part MAJOR MINOR PATCH TWEAK)
    set(VERSION_${part} "${PROJECT_VERSION_${part}}")
    if(VERSION_${part} STREQUAL "")
        set(VERSION_${part} 0)
    endif()
    # A record keeps each part in 16 bits.
    if(VERSION_${part} GREATER 65535)
        message(FATAL_ERROR "Version part ${part} (${VERSION_${part}}) does not fit a version record")
    endif()
endforeach()
set(DELIVERABLE_VERSION "${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_PATCH}.${VERSION_TWEAK}")
foreach(kind APP DLL)
    set(VERSION_FILE_TYPE VFT_${kind})
    string(TOLOWER ${kind} lower)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/VersionRecord.cpp.in
                   ${CMAKE_BINARY_DIR}/version-record-${lower}.cpp @ONLY)
endforeach()

# add_version_record(<target> APP|DLL)
function(add_version_record target kind)
    string(TOLOWER ${kind} lower)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/version-record-${lower}.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# add_module(<target> <file name> <subsystem library>)
# A plug-in module: an ELF shared object that keeps the Windows file name the
# loader looks for. The subsystem's static library goes in whole, so that the
# static initialisers of every object file run when the module loads; the
# module's own source is its version record.
function(add_module target file_name subsystem)
    add_library(${target} SHARED)
    add_version_record(${target} DLL)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${subsystem}>")
    set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${file_name})
    # -Bsymbolic: the module's own calls of its exports stay inside it, even
    # where the program happens to define a function of the same name.
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
    # clang leaves a sanitizer's run time out of shared objects (the program
    # that loads them brings it), so only a module built without one can be
    # held to resolve every symbol at its own link.
    if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (OSTENVAL_SANITIZE OR OSTENVAL_FUZZ OR OSTENVAL_TSAN)))
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

# module_descriptor_source(<source>)
# The source that defines a module's exported descriptor stays an object file
# of its own, outside the unity batches: a test program links several
# subsystems' libraries, and the linker takes from each only the objects the
# program asks for, never the descriptors of the others.
function(module_descriptor_source source)
    set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# add_test_module(<target> <name> <library>)
# A module that only tests load, as <name>.testdll. The bin folder is the
# install folder, and the program loads every *.dll in it: a test module must
# never become part of what the program loads.
function(add_test_module target name library)
    add_module(${target} ${name}.testdll ${library})
endfunction()

# add_test_program(<target> [GL] <sources...> LIBS <libraries...> [LABELS <labels...>])
# One GoogleTest program per tested folder, placed beside the deliverables.
# Each test suite is one CTest test (cmake/TestSuites.cmake lists them after
# every link) with a time limit, so that a hang fails the run instead of
# stalling it. GL: the tests draw with OpenGL, headless through SDL's
# offscreen driver, with llvmpipe rasterising on the calling thread:
# LeakSanitizer's check at exit can crash while it stops rasteriser threads.
# Sound plays through OpenAL Soft's null output. Every suite carries the
# program's name as a label, and the LABELS given; the programs labelled
# "threads" are also what the target threads_tests builds.
set(TEST_TIMEOUT_SECONDS 300)

function(add_test_program target)
    cmake_parse_arguments(ARG "GL" "PROCESSORS" "LIBS;LABELS" ${ARGN})
    # A program whose tests run several processes of their own says how many,
    # so that a parallel run does not starve them into their time limits.
    if(NOT ARG_PROCESSORS)
        set(ARG_PROCESSORS 1)
    endif()
    add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
    if("threads" IN_LIST ARG_LABELS)
        if(NOT TARGET threads_tests)
            add_custom_target(threads_tests)
        endif()
        add_dependencies(threads_tests ${target})
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    set(environment "ALSOFT_DRIVERS=null")
    if(ARG_GL)
        string(APPEND environment ",SDL_VIDEODRIVER=offscreen,LP_NUM_THREADS=0")
    endif()
    string(REPLACE ";" "," labels "${target};${ARG_LABELS}")
    set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D LABELS=${labels}
                -D WORKING_DIRECTORY=${BIN_DIR} -D TIMEOUT=${TEST_TIMEOUT_SECONDS} -D PROCESSORS=${ARG_PROCESSORS}
                -DENVIRONMENT=${environment} -D OUTPUT=${suites}
                -P ${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake
        VERBATIM)
    # Until the program is built, its one test says so.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    file(WRITE ${include_file}
         "if(EXISTS [==[${suites}]==])\n"
         "  include([==[${suites}]==])\n"
         "else()\n"
         "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
