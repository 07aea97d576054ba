"""HTTP transfers of scrivel next to curl on a loopback nginx: getFile of a large file
(MB/s and peak resident memory) and many small GETs on separate connections.

Usage: transfer_bench.py SCRIVEL [MEGABYTES] [REQUESTS]"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "scripts", "network", "served"))
import serve  # noqa: E402


def timed(command, cwd):
    """Seconds taken and peak resident size (MB) of one run."""
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - start
    if status != 0:
        raise RuntimeError("%s failed" % command[0])
    return seconds, usage.ru_maxrss / 1024


def main():
    scrivel = os.path.abspath(sys.argv[1])
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    requests = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    tmp = tempfile.mkdtemp(prefix="tavolin-bench-")
    nginx = None
    try:
        ca, key, certs = serve.make_certificates(tmp)
        www = os.path.join(tmp, "www")
        serve.make_site(www)
        with open(os.path.join(www, "large.bin"), "wb") as f:
            block = os.urandom(1 << 20)
            for _ in range(megabytes):
                f.write(block)
        ports = [serve.free_port() for _ in range(4)]
        config = os.path.join(tmp, "nginx.conf")
        with open(config, "w") as f:
            f.write(serve.nginx_config(tmp, ports, key, certs))
        nginx = subprocess.Popen([serve.NGINX, "-p", tmp, "-c", config, "-e", os.path.join(tmp, "error.log")],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        serve.wait_for(ports[0], nginx)
        base = "http://127.0.0.1:%d" % ports[0]
        scripts = {
            "large": "new HTTP().getFile('%s/large.bin', 'out.bin');" % base,
            "small": "var h = new HTTP(); for (var i = 0; i < %d; i++) h.get('%s/small.txt');" % (requests, base),
        }
        for name, text in scripts.items():
            with open(os.path.join(tmp, name + ".scv"), "w") as f:
                f.write(text)

        ours, ourMemory = timed([scrivel, "large.scv"], tmp)
        theirs, theirMemory = timed(["curl", "-s", "-o", "out-curl.bin", base + "/large.bin"], tmp)
        assert os.path.getsize(os.path.join(tmp, "out.bin")) == megabytes << 20
        print("getFile %d MB: scrivel %.0f MB/s (peak %.0f MB), curl -o %.0f MB/s (peak %.0f MB), time scrivel/curl %.2f"
              % (megabytes, megabytes / ours, ourMemory, megabytes / theirs, theirMemory, ours / theirs))

        ours, _ = timed([scrivel, "small.scv"], tmp)
        urls = []
        for _ in range(requests):
            urls += ["-o", "/dev/null", base + "/small.txt"]
        theirs, _ = timed(["curl", "-s", "-H", "Connection: close"] + urls, tmp)
        print("%d small GETs: scrivel %.2f s, curl %.2f s (one invocation, separate connections), ratio %.2f"
              % (requests, ours, theirs, ours / theirs))
    finally:
        if nginx is not None:
            nginx.terminate()
            nginx.wait()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
