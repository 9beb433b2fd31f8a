# Linux: SDL's message boxes, with the quit signals guarded while one is up; the X server and the
# Wayland compositor asked what SDL does not say; inotify, posix_spawn and POSIX files; the
# dialogs in a GTK module that the program opens only when it shows one.

# The dialogs' module lies in lib/demosystem/ of the build folder and of the install prefix, where
# the program looks for it beside its own folder, and then by its name in the library path that
# the installed framework links into a program built on it (gtkModuleLoader.cpp).
# demosystem/CMakeLists.txt installs it there.
set(DEMO_DIALOG_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/demosystem CACHE INTERNAL "")

target_sources(demosystem_platform PRIVATE
  sdl/sdlMessageBox.cpp
  linux/boxSignals.cpp
  linux/linuxDesktop.cpp
  linux/x11Desktop.cpp
  linux/waylandSeat.cpp
  linux/posixFiles.cpp
  linux/inotifyWatch.cpp
  linux/posixChildProcess.cpp
  linux/posixTcp.cpp
  linux/posixStartUpSignals.cpp
  linux/gtkModuleLoader.cpp
)
# Xlib: on X11 the window's real size and whether a window manager runs are the X server's to say.
# libwayland-client: whether a Wayland compositor offers a seat, asked before SDL starts there;
# its header only, as the library is opened at run time (linux/waylandSeat.cpp).
target_link_libraries(demosystem_platform PRIVATE X11::X11 ${CMAKE_DL_LIBS})
target_include_directories(demosystem_platform PRIVATE ${WAYLAND_CLIENT_INCLUDE_DIRS})
# What the installed package and pkg-config file ask for on this platform (../../CMakeLists.txt).
set(DEMO_PLATFORM_USES_X11 ON CACHE INTERNAL "")
target_compile_definitions(demosystem_platform PRIVATE DEMO_DIALOG_MODULE="${DEMO_DIALOG_MODULE_DIR}/demo-gtk-dialog.so"
  DEMO_DIALOG_MODULE_NAME="demo-gtk-dialog.so")
# Every program that can show a dialog has the module built with it.
add_dependencies(demosystem_platform demosystem_gtk_dialog)

# GTK 3: the modal dialogs, with their templates compiled in. It exports its one entry point, and
# needs nothing from the program but the table it is handed.
add_library(demosystem_gtk_dialog MODULE linux/gtk/gtkDialog.cpp linux/gtk/dialogBitmap.cpp)
target_link_libraries(demosystem_gtk_dialog PRIVATE PkgConfig::GTK3 demosystem_resources)
# Not a module library, but the framework's own: it sees platform/dialogModule.h.
target_include_directories(demosystem_gtk_dialog PRIVATE ${DEMO_PUBLIC_INCLUDE} ${DEMO_INTERNAL_INCLUDE})
set(exports ${CMAKE_CURRENT_SOURCE_DIR}/linux/gtk/dialogModule.map)
target_link_options(demosystem_gtk_dialog PRIVATE LINKER:--version-script=${exports})
set_target_properties(demosystem_gtk_dialog PROPERTIES
  PREFIX "" OUTPUT_NAME demo-gtk-dialog LINK_DEPENDS ${exports}
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${DEMO_DIALOG_MODULE_DIR})
# The sanitizers' runtimes come with the program, so only an unsanitized module can show that.
if(NOT DEMO_SANITIZE AND NOT DEMO_FUZZ)
  target_link_options(demosystem_gtk_dialog PRIVATE LINKER:--no-undefined)
endif()
