# Writes OUTPUT, a resource script holding the program's icon for Explorer: the PNG icons of
# ICONS (named icon-SIZE.png) as the images of one icon group, which Windows reads as they are.
# The group states each image's size in pixels and in bytes, so it is written when they change.
set(images "")
set(entries "")
set(id 1)
foreach(icon IN LISTS ICONS)
  string(REGEX MATCH "icon-([0-9]+)\\.png$" ignored "${icon}")
  math(EXPR side "${CMAKE_MATCH_1} % 256")  # 256 is written as 0
  math(EXPR sides "${side} * 256 + ${side}")  # width and height, a byte each
  file(SIZE "${icon}" bytes)
  string(APPEND images "${id} 3 \"${icon}\"\n")  # RT_ICON
  string(APPEND entries ",\n  ${sides}, 0, 1, 32, ${bytes}L, ${id}")  # as GRPICONDIRENTRY
  math(EXPR id "${id} + 1")
endforeach()
list(LENGTH ICONS count)
file(WRITE "${OUTPUT}" "// Written by windowsIcon.cmake from the production's icons.\n${images}\
1 14\nBEGIN\n  0, 1, ${count}${entries}\nEND\n")  # RT_GROUP_ICON: its GRPICONDIR, then the entries
