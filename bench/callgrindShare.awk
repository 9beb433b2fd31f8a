# Sums the instructions of a callgrind profile by the object that ran them (self cost only) and
# groups the objects: our program, the OpenGL driver, SDL, X11, the C library, the rest.
#   awk -v ours=demo_probe -f bench/callgrindShare.awk callgrind.out.PID.1
function group(object) {
  if (object ~ ("/" ours "$")) return "our code (" ours ": core, platform, production, image, object3d)"
  if (object ~ /swrast_dri|libgallium|libLLVM|libGLX|libGLdispatch|libGL\.so|libOpenGL|libglapi|libGLU/ || object == "???")
    return "OpenGL driver (Mesa llvmpipe, LLVM, its JIT code, GLX, GLU)"
  if (object ~ /libSDL2/) return "SDL2 and SDL2_mixer"
  if (object ~ /libX|libxcb/) return "X11 client libraries"
  if (object ~ /libc\.so|libm\.so|ld-linux|libstdc\+\+|libgcc/) return "C and C++ runtime"
  if (object ~ /mpg123|libasound|libpulse/) return "sound decoding"
  return "other: " object
}
/^(c?ob)=/ {
  key = substr($0, 1, index($0, "=") - 1)
  rest = substr($0, index($0, "=") + 1)
  id = rest
  if (match(rest, /^\([0-9]+\)/)) {
    id = substr(rest, 1, RLENGTH)
    name = substr(rest, RLENGTH + 2)
    if (name != "") objects[id] = name
  } else {
    objects[id] = rest
  }
  if (key == "ob") current = id
  next
}
/^calls=/ { skipNext = 1; next }
/^[0-9+*-]/ {
  if (skipNext) { skipNext = 0; next }
  cost[current] += $2
  next
}
END {
  for (id in cost) { total += cost[id]; byGroup[group(objects[id])] += cost[id] }
  printf "%7s %16s  %s\n", "share", "instructions", "who ran them"
  for (g in byGroup) printf "%6.2f%% %16.0f  %s\n", 100 * byGroup[g] / total, byGroup[g], g | "sort -rn"
  close("sort -rn")
  printf "%7s %16.0f  %s\n", "", total, "in all"
}
