# Fails when a source includes a header of a part of the tree at its own level or above it: the
# lower parts are used by the ones above them and never the other way round, and parts on one
# level do not use each other, so the folders' include graph has no circle (see ARCHITECTURE.md,
# "Layers and folders", and src/README.md).
# Run as a test: cmake -DSOURCE_DIR=<checkout>/src -P CheckLayers.cmake

# Each part of the tree and its level, lowest first. A part is a folder of src/ ("." is main.cpp).
# A source may include headers of its own part and of lower levels.
set(levels
  "platform|0"
  "vo|1" "event|1" "framework|1"
  "assets|2"
  "skins|3"
  "common|4"
  "model|5"
  "app|6"
  "viewkit|7"
  "video|8" "whiteboard|8"
  "player|9"
  "view|10"
  "rpc|11"
  "command|12"
  "control|13"
  "testhook|14"
  ".|15")

foreach(entry IN LISTS levels)
  string(REPLACE "|" ";" pair "${entry}")
  list(GET pair 0 part)
  list(GET pair 1 level)
  set(level_of_${part} ${level})
endforeach()

# The part of a path relative to src/ ("view/room/UIRoom.h" -> view).
function(part_of path out)
  if(NOT path MATCHES "/")
    set(${out} "." PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" top "${path}")
    set(${out} "${top}" PARENT_SCOPE)
  endif()
endfunction()

set(found "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.def")
foreach(name IN LISTS sources)
  part_of("${name}" from)
  if(NOT DEFINED level_of_${from})
    string(APPEND found "  src/${name}: its folder has no level in cmake/CheckLayers.cmake\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${name}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
    part_of("${header}" to)
    # Only headers of the tree's own folders count (not <Qt> or third-party ones).
    if(to STREQUAL from OR NOT IS_DIRECTORY "${SOURCE_DIR}/${to}")
      continue()
    endif()
    if(NOT DEFINED level_of_${to})
      string(APPEND found "  src/${name}: ${header}: that folder has no level in cmake/CheckLayers.cmake\n")
    elseif(NOT level_of_${to} LESS level_of_${from})
      string(APPEND found "  src/${name} (${from}): #include \"${header}\" (${to})\n")
    endif()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Includes that do not point down the layers:\n${found}")
endif()
message(STATUS "Every include points down the layers")
