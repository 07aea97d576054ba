#!/usr/bin/env python3
"""Writes src/cli/startup_symbols.txt, the order in which the runner's link places the
functions that scripts commonly run at the front of its code: first those of plain runs
(bench/scripts/startup.scv named relative and absolute, and the same given with -e), then
those that the other bench/scripts programs run besides (their first seconds). Run it on
a Release build after start-up code or the evaluator changed:

    bench/startup_symbols.py [BUILD_DIR]   (default build-rel)

It runs the runner under callgrind (valgrind) for the functions executed, which takes a
few minutes. A listed name that no longer exists costs nothing; code that is not listed
stays where the link puts it, among the rest.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "scripts")
OUTPUT = os.path.join(HERE, "..", "src", "cli", "startup_symbols.txt")
# A bench program has run most of its code by then; callgrind runs some 50 times slower.
PROGRAM_SECONDS = 20

HEADER = """\
# Made by bench/startup_symbols.py: functions of scrivel in the order its link places them,
# each group in the order of the link that measured it. The kernel maps a program's pages
# in 64 KB windows around each page it touches first, so code that runs spread over the
# whole of it would make most of it resident.
# Functions a plain run executes:
"""
PROGRAMS_HEADER = "# Functions the bench programs execute besides:\n"


def executed_functions(runner, arguments, seconds=None):
    """{symbol: lowest address executed} of the runner's own functions that one run executes
    (in its first `seconds`, when given)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        command = ["valgrind", "--tool=callgrind", "--demangle=no", "--dump-instr=yes", "--compress-pos=no",
                   "--compress-strings=no", "--callgrind-out-file=" + out, runner] + arguments
        if seconds:
            # Callgrind writes its counts also when the run ends by SIGTERM.
            command = ["timeout", str(seconds)] + command
        subprocess.run(command, cwd=SCRIPTS, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first = {}
        own = False
        name = ""
        with open(out, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("ob="):
                    own = os.path.realpath(line[3:].strip()) == runner
                elif line.startswith("fn="):
                    # A recursive call's cost is kept under the name and its depth ("f'2").
                    name = re.sub(r"'\d+$", "", line[3:].strip())
                elif own and line.startswith("0x") and re.fullmatch(r"[A-Za-z_][\w.$]*", name):
                    address = int(line.split()[0], 16)
                    first[name] = min(address, first.get(name, address))
        return first


def in_link_order(functions):
    return "".join(name + "\n" for _, name in sorted((address, name) for name, address in functions.items()))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-rel"
    runner = os.path.realpath(os.path.join(build, "src", "cli", "scrivel"))
    startup = {}
    for arguments in (["startup.scv"], [os.path.join(SCRIPTS, "startup.scv")], ["-e", "print(1);"]):
        startup.update(executed_functions(runner, arguments))
    programs = {}
    for script in sorted(glob.glob(os.path.join(SCRIPTS, "*.scv"))):
        for name, address in executed_functions(runner, [os.path.basename(script)], PROGRAM_SECONDS).items():
            if name not in startup:
                programs[name] = min(address, programs.get(name, address))
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(HEADER + in_link_order(startup) + PROGRAMS_HEADER + in_link_order(programs))
    print("%s: %d functions of start-up, %d more of the programs" %
          (os.path.relpath(OUTPUT), len(startup), len(programs)))


if __name__ == "__main__":
    main()
