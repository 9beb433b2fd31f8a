#!/bin/sh
# Starts the installed demo from its data folder: the demo reads data/ from the current directory.
bin=$(dirname "$(readlink -f "$0")")
cd "$bin/../share/kelvador" || exit 1
exec "$bin/demo" "$@"
