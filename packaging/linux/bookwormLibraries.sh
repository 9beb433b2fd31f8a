# Run inside the Debian 11 build root: the libraries that Debian 11 lacks or has too old, built
# from Debian 12's source packages into /opt/bookworm: SDL2 and SDL2_mixer (the demo uses SDL
# 2.0.22's hints and SDL_mixer 2.6's Mix_GetMusicPosition) and CLI11 (headers only; Debian 11 has
# none). apt fetches and checks the sources through a list of its own, so the root's and the
# host's apt configuration stay as they are.
#   sh -e bookwormLibraries.sh MIRROR KEYRING
mirror=$1
keyring=$2
apt=/var/cache/bookworm-sources
mkdir -p $apt/lists/partial /usr/src/bookworm
chown _apt /usr/src/bookworm  # where apt's unprivileged fetcher writes them
echo "deb-src [signed-by=$keyring] $mirror bookworm main" >$apt/sources.list
set -- -o Dir::Etc::SourceList=$apt/sources.list -o Dir::Etc::SourceParts=/dev/null \
  -o Dir::State::Lists=$apt/lists
apt-get "$@" update -qq
cd /usr/src/bookworm
apt-get "$@" source -qq --download-only libsdl2 libsdl2-mixer cli11
# apt has checked them against the archive's signed index; their uploaders' keys are not here.
for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done

# Video and sound drivers are opened at run time (SDL's default), so the library needs only
# glibc and works on X11 or Wayland, with PulseAudio, PipeWire or ALSA, whichever the desktop has.
cmake -S libsdl2-2.*/ -B sdl2-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/opt/bookworm \
  -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_WAYLAND_LIBDECOR=OFF >/dev/null
cmake --build sdl2-build -j "$(nproc)" >/dev/null
cmake --install sdl2-build >/dev/null

# Only the decoders built into SDL_mixer itself (MP3, Ogg Vorbis, FLAC, WAV): none needs a library
# of its own that would have to be shipped beside it.
cmake -S libsdl2-mixer-2.*/ -B mixer-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/opt/bookworm \
  -DCMAKE_PREFIX_PATH=/opt/bookworm -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF >/dev/null
cmake --build mixer-build -j "$(nproc)" >/dev/null
cmake --install mixer-build >/dev/null
cmake -S cli11-*/ -B cli11-build -DCMAKE_INSTALL_PREFIX=/opt/bookworm -DCLI11_BUILD_TESTS=OFF \
  -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF >/dev/null
cmake --install cli11-build >/dev/null

# The licences of the libraries shipped with the demo travel with them.
mkdir -p /opt/bookworm/share/licenses
cp libsdl2-2.*/LICENSE.txt /opt/bookworm/share/licenses/SDL2.txt
cp libsdl2-mixer-2.*/LICENSE.txt /opt/bookworm/share/licenses/SDL2_mixer.txt
cd / && rm -rf /usr/src/bookworm
