# Fails when a source includes a header of a folder above its own: the lower layers are used by
# the ones above them and never the other way round (see ARCHITECTURE.md, "Layers and folders").
# Run as a test: cmake -DSOURCE_DIR=<checkout>/src -P CheckLayers.cmake

# Each rule: a folder of src/, then the folders whose headers its sources must not include.
set(product_above_model "control command rpc app view video whiteboard player")
set(rules
  "platform|framework vo model event control command rpc app common view video whiteboard player skins assets"
  "vo|model event control command rpc app common view video whiteboard player"
  "event|model control command rpc app common view video whiteboard player"
  "common|model ${product_above_model}"
  "model|${product_above_model}")

set(found "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE " " "|" pattern "${forbidden}")
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"(${pattern})/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      string(STRIP "${line}" line)
      string(APPEND found "  src/${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Includes that point up the layers:\n${found}")
endif()
message(STATUS "Every include points down the layers")
