# Writes the bytes of INPUT into OUTPUT as a C array named NAME, with NAME_size beside it.
# Run with cmake -P at build time, so the file follows INPUT when it changes.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE "${OUTPUT}" "/* Made from ${INPUT} by embed.cmake. */\n"
  "const unsigned char ${NAME}[] = {${bytes}};\nconst unsigned ${NAME}_size = ${size};\n")
