# Shared build settings and the two helpers every folder uses:
#   classroom_add_library(<target> DEPS <libs...>)  - a static library of the folder's sources
#   classroom_add_test(<target> DEPS <libs...>)     - a GoogleTest executable of the folder's tests

add_library(classroom_base INTERFACE)
target_include_directories(classroom_base INTERFACE ${CMAKE_SOURCE_DIR}/src)
# Every target sees the same Qt modules, so that all of them can share one precompiled header.
target_link_libraries(classroom_base INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Multimedia)
target_compile_options(classroom_base INTERFACE -Wall -Wextra -Wno-unused-parameter)
# The builds that the tests and CI run stop at any warning, so that none slips in unseen among
# the lines of a long build; the release build leaves it off, so that a newer compiler's new
# warnings do not stop a user's build.
option(CLASSROOM_WARNINGS_AS_ERRORS "Stop the build at any compiler warning" OFF)
if(CLASSROOM_WARNINGS_AS_ERRORS)
  target_compile_options(classroom_base INTERFACE -Werror)
endif()
# The default and sanitizer builds are the ones the tests run in, and CI builds both from scratch:
# they optimise for the edit-compile-test cycle (-Og) and keep line tables only (-g1), which
# costs a good third less to compile than -O2 with full debugging information, while a failing
# test still shows file and line. The release preset keeps CMake's -O2 -g; the benchmarks'
# figures come from it.
option(CLASSROOM_QUICK_BUILD "Compile with -Og and line tables only" OFF)
if(CLASSROOM_QUICK_BUILD)
  target_compile_options(classroom_base INTERFACE -Og -g1)
endif()
if(CLASSROOM_SANITIZE)
  target_compile_options(classroom_base INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(classroom_base INTERFACE -fsanitize=address,undefined)
endif()

# Translation units are compiled in batches (unity build): the product's headers (the model's
# hundreds of properties above all) cost far more to parse than the sources that include them,
# and a batch parses them once. Sixteen sources per batch cost an eighth less than eight when a
# widely included header changes; an edit to one source rebuilds its batch. Precompiled headers
# are not used: every unit would load a file of well over 100 MB, and ccache cannot reuse their results.
option(CLASSROOM_UNITY "Compile sources in batches" ON)

# The test executables link the whole product with its debugging information: the LLVM linker
# does that several times faster than the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld CLASSROOM_HAS_LLD)
if(CLASSROOM_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()
set(CLASSROOM_UNITY_BATCH 16 CACHE STRING "Sources per batch of the unity build")

# Compiles a target's sources in batches. CMake's own unity build includes every source by its
# absolute path, so the batches of two clones differ and ccache never reuses one clone's results
# in another; these batches include their sources by paths relative to the batch file, which are
# the same in every clone. A source that includes its own moc output compiles on its own.
function(classroom_batch name)
  if(NOT CLASSROOM_UNITY)
    return()
  endif()
  get_target_property(sources ${name} SOURCES)
  set(batched "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
                 OUTPUT_VARIABLE path)
      file(STRINGS "${path}" own_moc REGEX "^#include \"[^\"]*\\.moc\"")
      if(NOT own_moc)
        list(APPEND batched "${path}")
      endif()
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_batches")
  set(text "")
  set(in_batch 0)
  set(batch 0)
  set(done 0)
  foreach(path IN LISTS batched)
    file(RELATIVE_PATH relative "${dir}" "${path}")
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    math(EXPR done "${done} + 1")
    if(in_batch EQUAL CLASSROOM_UNITY_BATCH OR done EQUAL count)
      # Written only when the list changed, so that a new configure run rebuilds nothing.
      file(CONFIGURE OUTPUT "${dir}/batch_${batch}.cpp" CONTENT "${text}" @ONLY)
      target_sources(${name} PRIVATE "${dir}/batch_${batch}.cpp")
      math(EXPR batch "${batch} + 1")
      set(in_batch 0)
      set(text "")
    endif()
  endforeach()
  # In a batch every source is an included file, so GCC takes a test fixture of a file-local
  # namespace used by the test classes beside it for a leak between files.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
endfunction()

function(classroom_add_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(srcs)
    file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_link_libraries(${name} PUBLIC classroom_base ${A_DEPS})
    classroom_batch(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE classroom_base ${A_DEPS})
  endif()
endfunction()

function(classroom_add_test name)
  cmake_parse_arguments(A "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # The fixtures' headers are listed so that moc finds their classes while the sources build in
  # batches.
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${srcs} ${hdrs})
  target_link_libraries(${name} PRIVATE classroom_test_main GTest::gmock ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY CLASSROOM_TEST_TARGETS ${name})
  classroom_batch(${name})
  # View tests save pictures of their views in the build tree (tests/support/Pictures.h). The
  # tests find the checkout's assets and scripts through CLASSROOM_SOURCE_DIR
  # (tests/support/SourceTree.h): handed over at run time, so that the build tree may lie anywhere
  # while the compiled tests stay the same in every clone. (Each property holds one entry:
  # gtest_discover_tests flattens list values. The test main picks the offscreen platform.)
  set(props ENVIRONMENT "CLASSROOM_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
            ENVIRONMENT_MODIFICATION "CLASSROOM_PICTURES_DIR=set:${CMAKE_BINARY_DIR}/pictures" TIMEOUT 120)
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  classroom_test_share("${A_LABELS}" share)
  list(APPEND props ${share})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# What a test asks of the machine when ctest runs with the resource file that scripts/test
# writes (without one, as in a developer's `ctest -j N`, these properties change nothing). The
# end-to-end tests spend most of their time waiting for their client and server processes (a
# reconnection tick, a player's start, a picture on another client): one of them keeps about a
# quarter of a core busy. So each takes a quarter of a "cores" slot group and one of the "e2e"
# slots (two per core), where any other test takes a whole core; CI's two cores then run four
# end-to-end tests beside one other test instead of two tests of any kind. They have the higher
# cost, so that ctest starts them first and the other tests fill the cores around them.
function(classroom_test_share labels out)
  if("e2e" IN_LIST labels)
    set(${out} RESOURCE_GROUPS "cores:1,e2e:1" COST 10 PARENT_SCOPE)
  else()
    set(${out} RESOURCE_GROUPS "cores:4" PARENT_SCOPE)
  endif()
endfunction()

# Adds every listed sub-folder of the current folder that has a CMakeLists.txt.
function(classroom_add_folders)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Runs the tests of `target` that match `filter` once more on the screens that the offscreen
# platform reads from `screens` (a JSON file with a "screens" list), named "<prefix>.<test>": for
# what only shows where a window lies over several monitors.
function(classroom_test_on_screens target prefix screens filter)
  classroom_test_share("" share)
  gtest_discover_tests(${target}
    TEST_PREFIX "${prefix}."
    TEST_FILTER "${filter}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${screens}"
               ENVIRONMENT_MODIFICATION "CLASSROOM_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}" TIMEOUT 120 ${share})
endfunction()
