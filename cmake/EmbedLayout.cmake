# Compiles a layout file into the program: writes a header that holds the file's bytes as a
# TLayoutResource named `variable`, the same way for every toolkit. The header is written
# again whenever the layout changes.
function(embed_layout target layout variable)
  get_filename_component(layout ${layout} ABSOLUTE)
  get_filename_component(name ${layout} NAME)
  get_filename_component(stem ${layout} NAME_WE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layout})
  file(READ ${layout} hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR bytes "${length} / 2")
  set(lines "")
  set(offset 0)
  while(offset LESS length)
    string(SUBSTRING "${hex}" ${offset} 64 chunk)
    string(REGEX REPLACE "(..)" "\\\\x\\1" chunk "${chunk}")
    string(APPEND lines "    \"${chunk}\"\n")
    math(EXPR offset "${offset} + 64")
  endwhile()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(CONFIGURE OUTPUT ${dir}/${folder}/${stem}Layout.h CONTENT
"#pragma once\n// Written by embed_layout from ${name}; edit that file instead.\n#include \"widgets/TForm.h\"\n
inline constexpr TLayoutResource ${variable}{\"${name}\", {\n${lines}    , ${bytes}}};\n")
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
