# What Debian's emscripten needs to run here (sourced by the web build's scripts). Its compiler is
# partly JavaScript run by node: node must find Debian's own node modules (acorn), and it must not
# fetch the .wasm it has just written as a URL, which CMake's try-run does when it runs a test
# program with node (libjpeg-turbo measures size_t that way). Debian's cache is frozen and shipped:
# nothing is downloaded, and the ports (-sUSE_SDL=2 and the like) are never used.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"
