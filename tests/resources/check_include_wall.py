#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An include that runs up a layer fails to build: with a library's own
include folders, a header of its own folder is found and a header of the
folder above it is not.

    check_include_wall.py CXX 'DIR;DIR;...' 'ALL;DIRS;...' OWN_HEADER ABOVE_HEADER...

ALL DIRS are those of the programs, which see every folder: each header
above must be found there, so that a misspelt one cannot pass.
"""
import subprocess
import sys


def preprocess(cxx, dirs, header):
    args = [cxx, "-std=c++20", "-fPIC", "-E", "-x", "c++", "-o", "/dev/null", "-"]
    args += [f"-I{d}" for d in dirs if d]
    return subprocess.run(args, input=f'#include "{header}"\n', text=True,
                          capture_output=True)


def main():
    cxx, dirs, every = sys.argv[1], sys.argv[2].split(";"), sys.argv[3].split(";")
    own, above = sys.argv[4], sys.argv[5:]
    faults = []
    for header in above:
        run = preprocess(cxx, every, header)
        if run.returncode != 0:
            faults.append(f"{header} is no header of the programs:\n{run.stderr}")
    run = preprocess(cxx, dirs, own)
    if run.returncode != 0:
        faults.append(f"{own} of the library's own folder is not found:\n{run.stderr}")
    for header in above:
        run = preprocess(cxx, dirs, header)
        if run.returncode == 0:
            faults.append(f"{header} of a folder above is found")
        elif "No such file" not in run.stderr:
            faults.append(f"{header} fails for another reason:\n{run.stderr}")
    if faults:
        sys.exit("include wall faults:\n  " + "\n  ".join(faults))
    print(f"{own} found; {', '.join(above)} not found")


if __name__ == "__main__":
    main()
