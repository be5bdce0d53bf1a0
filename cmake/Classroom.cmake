# Shared build settings and the two helpers every folder uses:
#   classroom_add_library(<target> DEPS <libs...>)  - a static library of the folder's sources
#   classroom_add_test(<target> DEPS <libs...>)     - a GoogleTest executable of the folder's tests

add_library(classroom_base INTERFACE)
target_include_directories(classroom_base INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(classroom_base INTERFACE Qt6::Core)
target_compile_options(classroom_base INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(CLASSROOM_SANITIZE)
  target_compile_options(classroom_base INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(classroom_base INTERFACE -fsanitize=address,undefined)
endif()

set(CLASSROOM_PCH_HEADERS <QObject> <QString> <QByteArray> <QList> <QHash> <QVariant> <QPointer>
    <memory> <vector> <functional> <optional> <string>)

function(classroom_add_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(srcs)
    file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_link_libraries(${name} PUBLIC classroom_base ${A_DEPS})
    target_precompile_headers(${name} PRIVATE ${CLASSROOM_PCH_HEADERS})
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
  target_precompile_headers(${name} PRIVATE ${CLASSROOM_PCH_HEADERS} <gtest/gtest.h>)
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
