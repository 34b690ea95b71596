#!/usr/bin/env bash
# Fails when production code includes a header of a higher layer than its own folder's (the layer
# table in docs/architecture.md) and the allow-list (scripts/layers-allow.txt) does not name it, or
# when an include circle joins folders (second path level, the engine as one) and the circle list
# (scripts/layers-circles.txt) does not name it.
# Options: --root DIR, --table FILE, --allow FILE, --circles FILE, --list (print today's upward includes).
exec python3 "$(dirname "${BASH_SOURCE[0]}")/check_layers.py" "$@"
