# Shared build settings and the two helpers every folder uses:
#   classroom_add_library(<target> DEPS <libs...>)  - a static library of the folder's sources
#   classroom_add_test(<target> DEPS <libs...>)     - a GoogleTest executable of the folder's tests

add_library(classroom_base INTERFACE)
target_include_directories(classroom_base INTERFACE ${CMAKE_SOURCE_DIR}/src)
# Every target sees the same Qt modules, so that all of them can share one precompiled header.
target_link_libraries(classroom_base INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Multimedia)
target_compile_options(classroom_base INTERFACE -Wall -Wextra -Wno-unused-parameter)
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

# Gives a target the build settings every folder shares.
function(classroom_batch name)
  if(CLASSROOM_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CLASSROOM_UNITY_BATCH})
    # In a batch every source is an included file, so GCC takes a test fixture of a file-local
    # namespace used by the test classes beside it for a leak between files.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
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
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE classroom_test_main GTest::gmock ${A_DEPS})
  classroom_batch(${name})
  # View tests save pictures of their views in the build tree (tests/support/Pictures.h).
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            ENVIRONMENT_MODIFICATION "CLASSROOM_PICTURES_DIR=set:${CMAKE_BINARY_DIR}/pictures" TIMEOUT 120)
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# Adds every listed sub-folder of the current folder that has a CMakeLists.txt.
function(classroom_add_folders)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
