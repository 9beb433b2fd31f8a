# Run inside the Debian 11 build root: what Debian 11 lacks or has too old, built from Debian 12's
# source packages into /opt/bookworm: SDL2 and SDL2_mixer (the demo uses SDL 2.0.22's hints and
# SDL_mixer 2.6's Mix_GetMusicPosition) with libmodplug, the tracker modules' decoder, inside it;
# CLI11 (headers only; Debian 11 has none); and glad 2, the generator of the gl module's OpenGL
# loader (Debian 11 has only glad 0.1, whose command line and output differ). apt fetches and
# checks the sources through a list of its own, so the root's and the host's apt configuration
# stay as they are.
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
apt-get "$@" source -qq --download-only libsdl2 libsdl2-mixer libmodplug cli11 python-glad
# apt has checked them against the archive's signed index; their uploaders' keys are not here.
for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done

# Video and sound drivers are opened at run time (SDL's default), so the library needs only
# glibc and works on X11 or Wayland, with PulseAudio, PipeWire or ALSA, whichever the desktop has.
cmake -S libsdl2-2.*/ -B sdl2-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/opt/bookworm \
  -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_WAYLAND_LIBDECOR=OFF >/dev/null
cmake --build sdl2-build -j "$(nproc)" >/dev/null
cmake --install sdl2-build >/dev/null

# The decoders go inside SDL_mixer, so no library of theirs is shipped beside it: its own for MP3,
# Ogg Vorbis, FLAC and WAV, and libmodplug, static, for tracker modules (the decoder the Windows
# build has, so a module sounds the same on both; written in C++, it takes the system's runtime,
# as GLU does). libtool's check for `file`, which the root lacks, only warns.
(cd libmodplug-0.*/ && ./configure -q --prefix=/opt/bookworm --enable-static --disable-shared --with-pic >/dev/null &&
  make -j "$(nproc)" >/dev/null && make install >/dev/null)
cmake -S libsdl2-mixer-2.*/ -B mixer-build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/opt/bookworm \
  -DCMAKE_PREFIX_PATH=/opt/bookworm -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=ON -DSDL2MIXER_MOD_XMP=OFF -Dmodplug_LINK_LIBRARIES=stdc++ >/dev/null
cmake --build mixer-build -j "$(nproc)" >/dev/null
cmake --install mixer-build >/dev/null
cmake -S cli11-*/ -B cli11-build -DCMAKE_INSTALL_PREFIX=/opt/bookworm -DCLI11_BUILD_TESTS=OFF \
  -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF >/dev/null
cmake --install cli11-build >/dev/null

# glad is pure Python: its package and the metadata that names its generators (setuptools writes
# it from glad's own setup.py), run by Debian 11's Python and Jinja2 through the `glad` command
# that CMake finds in /opt/bookworm/bin.
(cd python-glad-*/ && python3 setup.py -q egg_info >/dev/null)
mkdir -p /opt/bookworm/share/glad /opt/bookworm/bin
cp -r python-glad-*/glad python-glad-*/glad2.egg-info /opt/bookworm/share/glad/
printf '#!/bin/sh\nPYTHONPATH=/opt/bookworm/share/glad exec python3 -m glad "$@"\n' >/opt/bookworm/bin/glad
chmod 755 /opt/bookworm/bin/glad

# The licences of the libraries shipped with the demo travel with them.
mkdir -p /opt/bookworm/share/licenses
cp libsdl2-2.*/LICENSE.txt /opt/bookworm/share/licenses/SDL2.txt
cp libsdl2-mixer-2.*/LICENSE.txt /opt/bookworm/share/licenses/SDL2_mixer.txt
cp libmodplug-0.*/debian/copyright /opt/bookworm/share/licenses/libmodplug.txt
cd / && rm -rf /usr/src/bookworm
