# Shared build settings and the two helpers every folder uses:
#   classroom_add_library(<target> DEPS <libs...>)  - a static library of the folder's sources
#   classroom_add_test(<target> DEPS <libs...>)     - a GoogleTest executable of the folder's tests

add_library(classroom_base INTERFACE)
target_include_directories(classroom_base INTERFACE ${CMAKE_SOURCE_DIR}/src)
# Every target sees the same Qt modules, so that all of them can share one precompiled header.
target_link_libraries(classroom_base INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Multimedia)
target_compile_options(classroom_base INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(CLASSROOM_SANITIZE)
  target_compile_options(classroom_base INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(classroom_base INTERFACE -fsanitize=address,undefined)
endif()

set(CLASSROOM_PCH_HEADERS <QObject> <QString> <QByteArray> <QList> <QHash> <QVariant> <QPointer>
    <memory> <vector> <functional> <optional> <string>)

# Two precompiled headers serve the whole build: one for libraries and one for executables
# (their code generation flags differ). A header per target would cost ~175 MB of disk each.
add_library(classroom_pch_lib STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/pch.cpp)
target_link_libraries(classroom_pch_lib PUBLIC classroom_base)
target_precompile_headers(classroom_pch_lib PRIVATE ${CLASSROOM_PCH_HEADERS})
if(CLASSROOM_TESTS)
  find_package(GTest REQUIRED)
  add_executable(classroom_pch_exe ${CMAKE_CURRENT_LIST_DIR}/pch/pch_main.cpp)
  target_link_libraries(classroom_pch_exe PRIVATE classroom_base GTest::gmock)
  target_precompile_headers(classroom_pch_exe PRIVATE ${CLASSROOM_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endif()

# Gives a target the shared precompiled header that fits its kind.
function(classroom_use_pch name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    if(TARGET classroom_pch_exe)
      target_link_libraries(${name} PRIVATE GTest::gmock)
      target_precompile_headers(${name} REUSE_FROM classroom_pch_exe)
    endif()
  else()
    target_precompile_headers(${name} REUSE_FROM classroom_pch_lib)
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
    classroom_use_pch(${name})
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
  classroom_use_pch(${name})
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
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
