# The production a release is made of, read from its folder (sourced by scripts/release and the
# scripts of each kind of release). A production's folder holds release/release.conf, shell
# assignments of:
#   name         lower case: the package, its commands, the archive's folder (kelvador)
#   title        how menus and READMEs name it (KELVADOR)
#   summary      one line, lower case first, no full stop: the package's and the menu's
#   description  a few lines of at most 80 characters: the package's long description
#   project      the CMake project that builds its programs: the repository itself (as for
#                KELVADOR), or a project of its own that finds the installed demo system (as
#                TURNTABLE does), which the release builds and installs first
#   demo capture the file names of its two programs in that project's build folder; the Debian
#                package installs the capture tool as NAME-capture, and builds a project
#                whose tool is called otherwise with -DDEMO_INSTALLED_CAPTURE=NAME-capture, the
#                name its Production::captureCommand is to take (as KELVADOR's does)
#   data         its data/ folder, which the programs read
#   icons        a folder of icon-32.png, icon-48.png and icon-256.png (the menu's icon)
#   licence      the licence of the production and its data
#   maintainer   optional: who maintains its packages, as "Name <address>": their Maintainer
#                field and their copyright's Upstream-Contact; left out, the demo system's
#                maintainers (demo_system_maintainer below), who make KELVADOR and TURNTABLE
# and beside it, for the releases:
#   README       the Linux archive's README
#   NAME.6 NAME-capture.6
#                the manual pages of its two commands in the Debian package
# Paths in release.conf are relative to the production's folder; read_production makes them
# absolute. The version is the project's (project(... VERSION ...)).
#   read_production FOLDER       sets the variables above and `production` (the folder)

# The demo system's maintainers, for its own packages and those of a production that names none:
# the one address of the repository, written here only.
demo_system_maintainer="Seed b626f0e6 maintainers <maintainers@users.noreply.c-seed-b626f0e6.example>"

read_production() {
  production=$(cd "$1" 2>/dev/null && pwd) || { echo "no production folder $1" >&2; return 1; }
  local conf=$production/release/release.conf
  [ -f "$conf" ] || { echo "$1 has no release/release.conf: it says what its releases hold" >&2; return 1; }
  name= title= summary= description= project= demo= capture= data= icons= licence= maintainer=
  . "$conf"
  maintainer=${maintainer:-$demo_system_maintainer}
  local field
  for field in name title summary description project demo capture data icons licence; do
    [ -n "${!field}" ] || { echo "$conf does not say $field" >&2; return 1; }
  done
  case $name in *[!a-z0-9-]* | -*) echo "$conf: name must be lower case letters, digits and -" >&2; return 1 ;; esac
  for field in project data icons licence; do
    printf -v "$field" %s "$(cd "$production" && realpath -e "${!field}")" ||
      { echo "$conf: no $field ${!field}" >&2; return 1; }
  done
}
