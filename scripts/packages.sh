# The one way our scripts install Debian/Ubuntu packages (sourced): those missing, with sudo when
# not root, one apt run at a time, since CI starts several scripts at once on a new machine. apt's
# account goes to stderr, so that a script's output stays its own.
#   install_missing PACKAGE...
install_missing() {
  local missing=() package sudo=
  for package; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  local lock=${KELVADOR_CACHE:-$HOME/.cache/kelvador}/apt.lock
  mkdir -p "$(dirname "$lock")"
  (
    flock 9
    echo "Installing: ${missing[*]}"
    # A fresh machine's package lists may be empty.
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  ) 9>"$lock" >&2
}
