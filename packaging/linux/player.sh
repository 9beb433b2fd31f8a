# Run inside a root where releases are tried (debianRoot.sh): the user who tries them, not root.
useradd --create-home --uid 1000 --shell /bin/sh player
