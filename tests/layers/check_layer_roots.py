#!/usr/bin/env python3
"""The compiler keeps the layers: each layer library of the application compiles with an include
root that finds the headers of its own layer and of the layers below, never of a layer above.

Takes the real compile command of one source of every layer library from the build's
compile_commands.json and preprocesses, with exactly those flags, a probe that asks
__has_include for one header of every layer. The same probe asks for one header of each separate
library the layers link, which every layer finds by its name from the top of the tree and none by
its bare file name (a library exports an include root that holds only its folder at its place).

  check_layer_roots.py <build folder> <source root> <layer> ...   (the layers in order, lowest first)
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# The separate libraries whose headers the layers include
LIBRARY_FOLDERS = ["platform/zconfig", "platform/zorvaneres", "engine/core", "engine/playback", "meshfold"]


def header_of(root, layer):
    for current, dirs, names in sorted(os.walk(os.path.join(root, layer))):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(".h"):
                return os.path.relpath(os.path.join(current, name), root)
    sys.exit(f"no header in {layer}/")


def main():
    build, root, layers = sys.argv[1], sys.argv[2], sys.argv[3:]
    commands = json.load(open(os.path.join(build, "compile_commands.json"), encoding="utf-8"))
    headers = {layer: header_of(root, layer) for layer in layers}
    library_headers = {folder: header_of(root, folder) for folder in LIBRARY_FOLDERS}
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        probe = os.path.join(scratch, "probe.cpp")
        with open(probe, "w", encoding="utf-8") as out:
            for layer in layers:
                out.write(f'#if __has_include("{headers[layer]}")\nfound {layer}\n#else\nmissing {layer}\n#endif\n')
            for folder, header in library_headers.items():
                bare = os.path.basename(header)
                out.write(f'#if __has_include("{header}")\nfound top:{folder}\n#else\nmissing top:{folder}\n#endif\n')
                out.write(f'#if __has_include("{bare}")\nfound bare:{folder}\n#else\nmissing bare:{folder}\n#endif\n')
        for index, layer in enumerate(layers):
            mark = f"/ZvLayer_{layer}.dir/"
            entry = next((c for c in commands if mark in c.get("output", c["file"]) or mark in c["file"]
                          or mark in c.get("command", "")), None)
            if entry is None:
                print(f"FAIL: no compile command of the layer library ZvLayer_{layer}")
                failures += 1
                continue
            words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
            if os.path.basename(words[0]) == "ccache":
                words = words[1:]
            flags, skip = [], False
            for word in words[1:]:
                if skip:
                    skip = False
                    continue
                if word in ("-o", "-MF", "-MT", "-MQ"):
                    skip = True
                    continue
                if word in ("-c", "-MD", "-MMD") or word == entry["file"] or word.endswith((".cxx", ".cpp")):
                    continue
                flags.append(word)
            run = subprocess.run([words[0], *flags, "-E", "-P", probe], cwd=entry["directory"],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print(f"FAIL: the probe did not preprocess with the flags of ZvLayer_{layer}:\n{run.stderr}")
                failures += 1
                continue
            seen = {line.split()[1]: line.split()[0] for line in run.stdout.splitlines()
                    if line.startswith(("found ", "missing "))}
            for other_index, other in enumerate(layers):
                want = "found" if other_index <= index else "missing"
                if seen.get(other) != want:
                    print(f"FAIL: {layer} -> {headers[other]}: {seen.get(other)}, expected {want}")
                    failures += 1
            for folder, header in library_headers.items():
                for key, want, named in ((f"top:{folder}", "found", header),
                                         (f"bare:{folder}", "missing", os.path.basename(header))):
                    if seen.get(key) != want:
                        print(f'FAIL: {layer} -> #include "{named}": {seen.get(key)}, expected {want}')
                        failures += 1
            print(f"ok: {layer} finds {', '.join(layers[:index + 1])}"
                  + (f" and not {', '.join(layers[index + 1:])}" if index + 1 < len(layers) else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
