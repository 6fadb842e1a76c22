#!/usr/bin/env python3
"""Holds each library to the headers it declares public.

Reads the manifest the build writes (build/libraries.txt: one line per
library, `name<TAB>folder<TAB>files;...<TAB>public headers;...`, paths from
the source root) and checks every C++ file of the libraries and programs:

- a header belongs to exactly one library (its own .cpp or the library's
  source list names it);
- a file may include its own library's headers, and of another library only
  those that library declares public.

With --suggest it prints, per library, the headers others include today.
Exits 1 and names each offending include when the rules are broken.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_manifest(path):
    libs = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, folder, files, public = (line.split("\t") + ["", "", "", ""])[:4]
            libs[name] = {
                "folder": folder,
                "files": [p for p in files.split(";") if p],
                "public": set(p for p in public.split(";") if p),
            }
    return libs


def owners(libs, root):
    """Header path -> library, and source path -> library."""
    header_owner, file_owner, problems = {}, {}, []
    for name, lib in libs.items():
        for f in lib["files"]:
            file_owner.setdefault(f, name)
            stem, ext = os.path.splitext(f)
            candidates = [f] if ext == ".h" else [stem + ".h"]
            for h in candidates:
                if not os.path.exists(os.path.join(root, h)):
                    continue
                other = header_owner.get(h)
                if other and other != name:
                    problems.append(f"{h}: in two libraries, {other} and {name}")
                header_owner[h] = name
                file_owner.setdefault(h, name)
        for h in lib["public"]:
            if header_owner.get(h) != name:
                problems.append(f"{h}: declared public by {name} but not one of its files")
    return header_owner, file_owner, problems


def main():
    args = sys.argv[1:]
    suggest = "--suggest" in args
    args = [a for a in args if a != "--suggest"]
    manifest, root = args[0], args[1] if len(args) > 1 else "."
    libs = read_manifest(manifest)
    header_owner, file_owner, problems = owners(libs, root)
    used = {name: set() for name in libs}
    folders = sorted({lib["folder"] for lib in libs.values()})
    for dirpath, _, names in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        if rel_dir.split(os.sep)[0] in ("build", "tests", "bench", ".git") or rel_dir.startswith("build"):
            continue
        for n in names:
            if not n.endswith((".cpp", ".h")):
                continue
            rel = os.path.normpath(os.path.join(rel_dir, n))
            mine = file_owner.get(rel)
            if mine is None and n.endswith(".h") and any(rel.startswith(f + "/") for f in folders):
                problems.append(f"{rel}: a header of no library (name it in a source list)")
            with open(os.path.join(dirpath, n), encoding="utf-8") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                theirs = header_owner.get(inc)
                if theirs is None or theirs == mine:
                    continue
                used[theirs].add(inc)
                if inc not in libs[theirs]["public"] and not suggest:
                    problems.append(f"{rel}: includes {inc}, private to {theirs}")
    if suggest:
        for name in sorted(used):
            print(name + ": " + " ".join(sorted(os.path.basename(h) for h in used[name])))
        return 0
    for p in problems:
        print(p)
    print(f"includes: {len(libs)} libraries, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
