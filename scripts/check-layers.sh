#!/usr/bin/env bash
# Fails when production code includes a header of a higher layer than its own folder's (the layer
# table in docs/architecture.md) and the allow-list (scripts/layers-allow.txt) does not name it, or
# when an include circle joins folders (second path level, the engine as one) and the circle list
# (scripts/layers-circles.txt) does not name it, or when a class in model/ or drivers/ is a widget
# (derives from a Qt widget class, directly or through classes of the tree) and the widget
# allow-list (scripts/layers-widgets-allow.txt, which only shrinks) does not name it, or when a
# private header (_p.h) is included by a public header or from another folder.
# Options: --root DIR, --table FILE, --allow FILE, --circles FILE, --widgets FILE, --list (print
# today's upward includes).
exec python3 "$(dirname "${BASH_SOURCE[0]}")/check_layers.py" "$@"
