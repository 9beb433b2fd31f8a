# Debian's source packages through apt, with a state of apt's own kept in the cache (sourced by the
# scripts that build libraries Debian has no binary for: packaging/windows/, packaging/web/). The
# source list is made from the Debian archive and suites the machine already uses, so apt checks the
# sources' signatures with the machine's keyring, and the machine's apt configuration stays as it is.
#   debian_mirror          prints the Debian archive the host installs from
#   debian_sources STATE   fills aptOptions (for apt-get) with a state in the folder STATE, takes
#                          STATE.lock, refreshes the lists at most once a day, and fills `versions`
#                          with one SOURCE=VERSION line for each name in the array `sources`.
#                          The caller releases the lock (flock -u "$apt_lock") once it is done
#                          with apt.
#   debian_claim PREFIX    after debian_sources: releases apt's lock and takes PREFIX.lock, so that
#                          one maker at a time makes a set of libraries (a second one waits for
#                          the first, then finds its prefix); false when PREFIX is made already
#                          (it holds versions.txt).
#   debian_unpack FOLDER   empties FOLDER and unpacks the sources of `sources` into it.
#   debian_source_folder FOLDER NAME
#                          prints the folder of the source package NAME unpacked in FOLDER.
#   debian_licences FOLDER TARGET
#                          copies each source's debian/copyright from FOLDER to TARGET/NAME.txt.

# The Debian archive the host installs from: the first its apt sources name, in either format, the
# security archive left out. A machine that reaches only its own mirror makes its roots from it.
debian_mirror() {
  local uri
  uri=$(awk 'FNR == 1 || /^$/ { uri = "" }
             /^URIs:/ && $2 ~ /\/debian\/?$/ { uri = $2 }
             /^Suites:/ && uri != "" { print uri; exit }
             { sub(/ \[[^]]*\]/, "") }  # the options of a one-line entry
             $1 == "deb" && $2 ~ /\/debian\/?$/ { print $2; exit }' \
    /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

debian_sources() {
  local apt=$1
  # apt's state is shared by every run: one at a time uses it, never for a build's length.
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  exec {apt_lock}>"$apt.lock"
  flock "$apt_lock"

  # deb-src lines for the Debian archive and suites the machine uses. The security archive is left
  # out: its pool is not on every mirror, and the point releases of the main archive carry its fixes.
  local list=$apt/sources.list file
  {
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      # One deb-src line per Debian stanza (deb822), with the stanza's own keyring.
      awk '
        function flush() {
          if (types ~ /deb/ && uris ~ /debian/ && uris !~ /security/) {
            n = split(uris, u, " "); m = split(suites, s, " ")
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
              printf "deb-src %s%s %s %s\n", (key ? "[signed-by=" key "] " : ""), u[i], s[j], components
          }
          types = uris = suites = components = key = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
        /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
        /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
        /^Components:/ { sub(/^Components:[ \t]*/, ""); components = $0 }
        /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); key = $0 }
        END { flush() }' "$file"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n '/security/d; s/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list
    fi
  } | sort -u >"$list.new"
  if [ ! -s "$list.new" ]; then
    echo "No Debian archive found in /etc/apt/sources.list.d/ or /etc/apt/sources.list" >&2
    return 1
  fi
  mv "$list.new" "$list"
  aptOptions=(-o "Dir::Etc::SourceList=$list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")

  # The lists are refreshed at most once a day; the versions they name make the caller's key.
  if [ -z "$(find "$apt/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]; then
    apt-get "${aptOptions[@]}" update -qq
  fi
  local source
  versions=$(for source in "${sources[@]}"; do
    # The version is the one in the name of the package's .dsc file.
    echo "$source=$(apt-get "${aptOptions[@]}" source --print-uris "$source" 2>/dev/null |
      sed -n "s/^'[^']*' ${source}_\([^ ]*\)\.dsc .*/\1/p")"
  done)
  if grep -q '=$' <<<"$versions"; then
    echo "Source packages not found through $list:" >&2
    echo "$versions" >&2
    return 1
  fi
}

debian_claim() {
  flock -u "$apt_lock"
  exec {build_lock}>"$1.lock"
  flock "$build_lock"
  [ ! -f "$1/versions.txt" ]
}

debian_unpack() {
  rm -rf "$1"
  mkdir -p "$1"
  flock "$apt_lock"
  (cd "$1" && apt-get "${aptOptions[@]}" source -qq "${sources[@]}" >/dev/null)
  flock -u "$apt_lock"
}

debian_source_folder() {
  find "$1" -mindepth 1 -maxdepth 1 -type d -name "$2-[0-9]*" | head -1
}

debian_licences() {
  local source
  mkdir -p "$2"
  for source in "${sources[@]}"; do
    cp "$(debian_source_folder "$1" "$source")/debian/copyright" "$2/$source.txt"
  done
}
