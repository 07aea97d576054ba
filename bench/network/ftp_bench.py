"""FTP download and upload of a large file by scrivel next to curl, against pyftpdlib on
loopback (passive mode for both).

Usage: ftp_bench.py SCRIVEL [MEGABYTES]"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "scripts", "network", "ftp"))
import serve  # noqa: E402


def timed(command, cwd):
    start = time.monotonic()
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    scrivel = os.path.abspath(sys.argv[1])
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    tmp = tempfile.mkdtemp(prefix="tavolin-ftp-bench-")
    server = None
    try:
        root = os.path.join(tmp, "root")
        os.makedirs(root)
        with open(os.path.join(root, "large.bin"), "wb") as f:
            block = os.urandom(1 << 20)
            for _ in range(megabytes):
                f.write(block)
        shutil.copy(os.path.join(root, "large.bin"), os.path.join(tmp, "local.bin"))
        port = serve.free_port()
        server = serve.start_ftp("127.0.0.1", port, root)
        login = "var f = new FTP('127.0.0.1', %d); f.userid = 'tester'; f.password = 'secret'; f.passiveMode = true; f.connect();" % port
        with open(os.path.join(tmp, "down.scv"), "w") as f:
            f.write(login + "f.download('large.bin', 'down.bin'); f.quit();")
        with open(os.path.join(tmp, "up.scv"), "w") as f:
            f.write(login + "f.upload('local.bin', 'up.bin'); f.quit();")
        url = "ftp://tester:secret@127.0.0.1:%d/" % port
        rows = [
            ("download", timed([scrivel, "down.scv"], tmp), timed(["curl", "-s", "-o", "down-curl.bin", url + "large.bin"], tmp)),
            ("upload", timed([scrivel, "up.scv"], tmp), timed(["curl", "-s", "-T", "local.bin", url + "up-curl.bin"], tmp)),
        ]
        assert os.path.getsize(os.path.join(tmp, "down.bin")) == megabytes << 20
        assert os.path.getsize(os.path.join(root, "up.bin")) == megabytes << 20
        for name, ours, theirs in rows:
            print("FTP %s %d MB: scrivel %.0f MB/s, curl %.0f MB/s, time scrivel/curl %.2f"
                  % (name, megabytes, megabytes / ours, megabytes / theirs, ours / theirs))
    finally:
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
