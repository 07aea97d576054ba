"""Runs one golden FTP script against servers of its own: pyftpdlib on 127.0.0.1 and on
::1 over a folder made here (user "tester", password "secret", write access), and
misbehaving peers of the tests' own (a greeting that refuses, every reply split across
packets and spread over several lines, a transfer cut off in the middle). The script
gets, as arguments: the FTP port on 127.0.0.1, the one on ::1, the refusing port, the
splitting port, the cutting port, the server's folder and a scratch folder. Servers are
stopped by PID afterwards.

Usage: serve.py CMAKE SCRIVEL SCRIPT RUN_GOLDEN (WRITE_GOLDEN=1 writes the .out)"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import harness  # noqa: E402


free_port = harness.free_port


def make_root(root):
    os.makedirs(os.path.join(root, "dir", "sub"))
    files = {"small.txt": b"hello, ftp\n", "with space.txt": b"spaced\n", "dir/a.txt": b"a\n",
             "dir/README": b"no dot\n", "dir/sub/b.TXT": b"b\n",
             "big.bin": b"0123456789abcdef" * 65536}
    for name, data in files.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)


class Hostile(harness.PeerHandler):
    def handle(self):
        self.request.settimeout(30)
        stream = self.request.makefile("rb")
        kind = self.server.kind
        if kind == "refuse":
            self.send(b"421 Too many users, come back later\r\n")
            return
        split = kind == "split"
        self.send(b"220-Welcome\r\n220-to a server that splits\r\n220 its replies\r\n", split)
        data = None
        while True:
            line = stream.readline()
            if not line:
                return
            verb = line.split(b" ")[0].strip().upper()
            if verb == b"USER":
                self.send(b"331 Password please\r\n", split)
            elif verb == b"PASS":
                self.send(b"230-Welcome in\r\n230-  line two\r\n230 Logged in\r\n", split)
            elif verb == b"PWD":
                self.send(b"257 \"/split dir\" is current\r\n", split)
            elif verb == b"CWD":
                self.send(b"250 Okay, no directory named\r\n", split)
            elif verb == b"PASV":
                data = socket.socket()
                data.bind(("127.0.0.1", 0))
                data.listen(1)
                port = data.getsockname()[1]
                # The address named is not ours: the client must connect to us anyway.
                self.send(b"227 Entering Passive Mode (10,255,255,1,%d,%d)\r\n" % (port // 256, port % 256), split)
            elif verb == b"RETR" and data is not None:
                self.send(b"150 Here it comes\r\n", split)
                conn, _ = data.accept()
                conn.sendall(b"only part of it")
                conn.close()
                data.close()
                return  # the control connection goes too
            elif verb == b"REST":
                self.send(b"350 Restarting\r\n", split)
            elif verb == b"QUIT":
                self.send(b"221 Bye\r\n", split)
                return
            else:
                self.send(b"200 Fine\r\n", split)


def start_ftp(host, port, root):
    process = subprocess.Popen([sys.executable, "-m", "pyftpdlib", "-i", host, "-p", str(port), "-w", "-d", root,
                                "-u", "tester", "-P", "secret"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.time() + 10
    while time.time() < end:
        if process.poll() is not None:
            raise RuntimeError("pyftpdlib exited")
        try:
            with socket.create_connection((host, port), timeout=0.5) as s:
                if s.recv(100).startswith(b"220"):
                    return process
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("pyftpdlib did not start")


def main():
    cmake, scrivel, script, run_golden = sys.argv[1:5]
    tmp = tempfile.mkdtemp(prefix="tavolin-ftp-")
    servers = []
    hostile = []
    try:
        root = os.path.join(tmp, "root")
        scratch = os.path.join(tmp, "scratch")
        os.makedirs(scratch)
        make_root(root)
        port4 = free_port()
        port6 = free_port(socket.AF_INET6, "::1")
        servers = [start_ftp("127.0.0.1", port4, root), start_ftp("::1", port6, root)]
        hostile = [harness.start_peer(Hostile, kind) for kind in ("refuse", "split", "cut")]
        args = [port4, port6] + [h.server_address[1] for h in hostile] + [root, scratch]
        return harness.run_golden(cmake, scrivel, script, run_golden, args)
    finally:
        for process in servers:
            harness.stop(process)
        harness.stop_peers(hostile)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
