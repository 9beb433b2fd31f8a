# The browser: SDL's emscripten drivers beneath, messages and dialogs to the console, and what
# emscripten's emulation of OpenGL 1.1 lacks; the files and sockets are emscripten's POSIX ones
# (linux/'s), the file watch asks the files' times, and a page starts no child process. The sync
# editor's link goes through emscripten's POSIX sockets, which reach no editor from a page (a
# browser opens WebSockets only: only through a bridge, so a page links only when asked, ?sync=);
# the quit signals never come.
target_sources(demosystem_platform PRIVATE
  web/webDesktop.cpp
  web/webMessageBox.cpp
  web/webGL.cpp
  web/webProcesses.cpp
  web/fileStamp.cpp
  pollingWatch.cpp
  linux/posixFiles.cpp
  linux/posixTcp.cpp
  linux/posixStartUpSignals.cpp
)
# The one file that calls the emulation's own immediate mode.
set_source_files_properties(web/webGL.cpp PROPERTIES COMPILE_DEFINITIONS DEMO_WEB_GL_IMPLEMENTATION)
