# Windows: the system's own message boxes, and dialogs from the program's own resources, built in;
# trivial answers to what SDL asks of the desktop; file times, CreateProcess and the runtime's
# files. The resource script goes into each program itself: a resource in a static library would
# never be linked. Installed, it is share/demosystem/windows/demo.rc (../../CMakeLists.txt installs
# it there).
set(resourceScript ${PROJECT_SOURCE_DIR}/demosystem/resources/windows/demo.rc)
set(DEMO_RESOURCE_SCRIPT_DIR ${CMAKE_INSTALL_DATADIR}/demosystem/windows CACHE INTERNAL "")
target_sources(demosystem_platform PRIVATE
  windows/win32Dialog.cpp
  windows/win32MessageBox.cpp
  windows/windowsDesktop.cpp
  windows/windowsFiles.cpp
  windows/fileStamp.cpp
  pollingWatch.cpp
  windows/windowsChildProcess.cpp
  windows/win32Tcp.cpp
  windows/win32StartUpSignals.cpp
  INTERFACE $<BUILD_INTERFACE:${resourceScript}> $<INSTALL_INTERFACE:${DEMO_RESOURCE_SCRIPT_DIR}/demo.rc>)
target_link_libraries(demosystem_platform PRIVATE ws2_32)  # Winsock, for tcp.h
set_source_files_properties(${resourceScript} PROPERTIES
  OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/demosystem/resources/setup.bmp)
# For a GUI program: its console lines go to the console it was started from (before main).
add_library(demosystem_parent_console OBJECT windows/parentConsole.cpp)
add_library(DemoSystem::parent_console ALIAS demosystem_parent_console)
