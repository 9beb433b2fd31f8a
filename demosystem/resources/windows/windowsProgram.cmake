# demosystem_windows_program(TARGET [ICONS icon-256.png icon-48.png ...]): makes TARGET a program
# as Windows users expect a demo to be: a GUI program, which a double click starts without a
# console window, with its console lines going to the console it was started from
# (DemoSystem::parent_console), and with the production's icons as the one icon group Explorer
# shows for it (written at build time by windowsIcon.cmake). Included by the demo system's own
# build and by its installed CMake package, on Windows only.
# (In the cache, so that the function finds it from any folder of the build.)
set(DEMOSYSTEM_WINDOWS_ICON_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/windowsIcon.cmake CACHE INTERNAL "")

function(demosystem_windows_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "ICONS")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_libraries(${target} PRIVATE DemoSystem::parent_console)
  if(program_ICONS)
    set(iconScript ${CMAKE_CURRENT_BINARY_DIR}/${target}-icon.rc)
    add_custom_command(
      OUTPUT ${iconScript}
      COMMAND ${CMAKE_COMMAND} "-DICONS=${program_ICONS}" -DOUTPUT=${iconScript} -P ${DEMOSYSTEM_WINDOWS_ICON_SCRIPT}
      DEPENDS ${program_ICONS} ${DEMOSYSTEM_WINDOWS_ICON_SCRIPT}
      COMMENT "Writing the icon of ${target}"
      VERBATIM)
    target_sources(${target} PRIVATE ${iconScript})
  endif()
endfunction()
