"""What the serve.py harnesses of the network scripts share: free loopback ports, peers
of the tests' own in threads, stopping servers by PID, and running the golden comparison
(or, with WRITE_GOLDEN=1, writing the script's .out)."""

import os
import socket
import socketserver
import subprocess
import threading
import time


def free_port(family=socket.AF_INET, host="127.0.0.1"):
    with socket.socket(family) as s:
        s.bind((host, 0))
        return s.getsockname()[1]


class PeerHandler(socketserver.BaseRequestHandler):
    """A peer's connection: sends whole or in pieces of three bytes (replies split across
    packets); a client that went away is no error."""

    def send(self, data, pieces=False):
        try:
            if not pieces:
                self.request.sendall(data)
                return
            for i in range(0, len(data), 3):
                self.request.sendall(data[i:i + 3])
                time.sleep(0.005)
        except OSError:
            pass


def start_peer(handler, kind=None):
    """A threaded server of `handler` on 127.0.0.1 and a free port; `kind` reaches the
    handler as self.server.kind."""
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    server.kind = kind
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop_peers(peers):
    for peer in peers:
        peer.shutdown()
        peer.server_close()


def stop(process):
    """Ends a server process by its PID, killing it when it does not go."""
    if process is None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def run_golden(cmake, scrivel, script, run_golden_cmake, args, env=None):
    args = [str(a) for a in args]
    if os.environ.get("WRITE_GOLDEN") == "1":
        with open(os.path.splitext(script)[0] + ".out", "wb") as out:
            return subprocess.run([scrivel, script] + args, env=env, stdout=out, cwd=os.path.dirname(script)).returncode
    return subprocess.run([cmake, "-DSCRIVEL=" + scrivel, "-DSCRIPT=" + script, "-DEXTRA_ARGS=" + ";".join(args),
                           "-P", run_golden_cmake], env=env).returncode
