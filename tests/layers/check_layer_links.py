#!/usr/bin/env python3
"""Each layer library links without the layers above it: no object of a layer asks for a symbol
that only a layer above it defines.

Reads the symbols of the layer libraries' object files with nm: a symbol a layer's objects leave
undefined must be defined by that layer or a layer below it, or come from outside the application
library (Qt, the separate libraries, the system). One defined only above fails, with the object
that asks for it.

  check_layer_links.py <listing folder> <layer> ...   (the layers in order, lowest first; the
                                                        folder holds <layer>.txt, one object a line)
"""
import os
import subprocess
import sys


def objects_of(folder, layer):
    path = os.path.join(folder, f"{layer}.txt")
    with open(path, encoding="utf-8") as listing:
        # Object files only: a precompiled header the library lists with them holds no symbol
        objects = [line.strip() for line in listing if line.strip().endswith(".o")]
    if not objects:
        sys.exit(f"FAIL: no object listed for the layer {layer} ({path})")
    missing = [o for o in objects if not os.path.exists(o)]
    if missing:
        sys.exit(f"FAIL: {len(missing)} object(s) of the layer {layer} not built, e.g. {missing[0]}")
    return objects


def symbols(objects):
    """(defined names, {undefined name: first object asking for it})"""
    defined, undefined = set(), {}
    step = 500
    for start in range(0, len(objects), step):
        run = subprocess.run(["nm", "-A", "-g", "-P", *objects[start:start + step]],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"FAIL: nm: {run.stderr.strip()}")
        for line in run.stdout.splitlines():
            # "<object>: <name> <type> [<value> <size>]"
            where, _, rest = line.partition(": ")
            words = rest.split()
            if len(words) < 2:
                continue
            name, kind = words[0], words[1]
            if kind == "U":
                undefined.setdefault(name, where)
            elif kind not in ("w", "v"):
                defined.add(name)
    return defined, undefined


def demangled(names):
    run = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    lines = run.stdout.splitlines()
    return lines if run.returncode == 0 and len(lines) == len(names) else list(names)


def main():
    folder, layers = sys.argv[1], sys.argv[2:]
    if len(layers) < 2:
        sys.exit("usage: check_layer_links.py <listing folder> <layer> <layer> ...")
    tables = [symbols(objects_of(folder, layer)) for layer in layers]
    failures = 0
    for index, layer in enumerate(layers):
        below = set().union(*(tables[i][0] for i in range(index + 1)))
        for name, where in sorted(tables[index][1].items()):
            if name in below:
                continue
            owner = next((layers[i] for i in range(index + 1, len(layers)) if name in tables[i][0]), None)
            if owner is None:
                continue
            failures += 1
            print(f"FAIL: {layer} asks {owner} (above it) for {demangled([name])[0]}  "
                  f"[{os.path.basename(where)}]")
    if failures:
        print(f"{failures} symbol(s) taken from a layer above")
        return 1
    print(f"ok: {len(layers)} layers link without the layers above them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
