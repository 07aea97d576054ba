#!/usr/bin/env python3
"""Writes src/cli/startup_symbols.txt: the functions that plain runs of the runner execute
(bench/scripts/startup.scv named relative and absolute, and the same given with -e), which
the runner's link places together at the front of its code. Run it on a Release build after start-up code changed:

    bench/startup_symbols.py [BUILD_DIR]   (default build-rel)

It runs the runner under callgrind (valgrind) for the functions executed. A listed
name that no longer exists costs nothing; code that start-up runs and that is not listed
stays where the link puts it, among the rest.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "src", "cli", "startup_symbols.txt")

HEADER = """\
# Made by bench/startup_symbols.py: the functions a plain run of scrivel executes, in the
# order of the link that measured them. The kernel maps a program's pages in 64 KB windows
# around each page it touches first, so start-up code spread over the whole of it would
# make most of it resident.
"""


def executed_functions(runner, arguments, cwd, first):
    """Adds to `first` each of the runner's own functions that one run executes, with the
    lowest address of it executed."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--dump-instr=yes",
                        "--compress-pos=no", "--compress-strings=no", "--callgrind-out-file=" + out,
                        runner] + arguments, cwd=cwd, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        own = False
        name = None
        with open(out, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("ob="):
                    own = os.path.realpath(line[3:].strip()) == os.path.realpath(runner)
                elif line.startswith("fn="):
                    # A recursive call's cost is kept under the name and its depth ("f'2").
                    name = re.sub(r"'\d+$", "", line[3:].strip())
                elif own and line.startswith("0x") and re.fullmatch(r"[A-Za-z_][\w.$]*", name):
                    address = int(line.split()[0], 16)
                    first[name] = min(address, first.get(name, address))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-rel"
    runner = os.path.abspath(os.path.join(build, "src", "cli", "scrivel"))
    scripts = os.path.join(HERE, "scripts")
    first = {}
    for arguments in (["startup.scv"], [os.path.join(scripts, "startup.scv")], ["-e", "print(1);"]):
        executed_functions(runner, arguments, scripts, first)
    functions = sorted((address, name) for name, address in first.items())
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(HEADER + "".join(name + "\n" for _, name in functions))
    print("%s: %d functions" % (os.path.relpath(OUTPUT), len(functions)))


if __name__ == "__main__":
    main()
