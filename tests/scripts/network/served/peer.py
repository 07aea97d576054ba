"""A web peer of the tests' own on 127.0.0.1: it misbehaves on purpose, echoes what it
was sent, serves the response forms nginx does not produce, and acts as a proxy that
tunnels only to loopback ports. The request path chooses what it does."""

import socket
import socketserver
import threading
import time


def read_head(stream):
    lines = []
    while True:
        line = stream.readline(65536)
        if not line or line in (b"\r\n", b"\n"):
            return lines
        lines.append(line)


class Peer(socketserver.BaseRequestHandler):
    def handle(self):
        self.request.settimeout(60)
        stream = self.request.makefile("rb")
        head = read_head(stream)
        if not head:
            return
        parts = head[0].decode("latin-1").split()
        method, target = (parts + ["", ""])[:2]
        if method == "CONNECT":
            return self.tunnel(target, stream)
        path = target.split("?")[0]
        if "://" in path:
            # A proxy request: tell what arrived.
            return self.answer(200, b"".join(head))
        action = self.ACTIONS.get(path)
        if action is None:
            return self.answer(404, b"no such page\n")
        action(self, method, head, stream)

    def send(self, data):
        try:
            self.request.sendall(data)
        except OSError:
            pass

    def answer(self, code, body, headers=()):
        lines = ["HTTP/1.0 %d Peer" % code, "Content-Length: %d" % len(body)] + list(headers)
        self.send(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body)

    def wait_for_close(self):
        try:
            while self.request.recv(4096):
                pass
        except OSError:
            pass

    def silent(self, method, head, stream):
        self.wait_for_close()

    def drip(self, method, head, stream):
        for byte in b"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok":
            self.send(bytes([byte]))
            time.sleep(1)

    def bad_status(self, method, head, stream):
        self.send(b"HXTP/1.0 2OO Fine\r\n\r\nbody")

    def endless_headers(self, method, head, stream):
        self.send(b"HTTP/1.0 200 OK\r\n")
        try:
            while True:
                self.request.sendall(b"X-Filler: " + b"a" * 1000 + b"\r\n")
        except OSError:
            pass

    def mid_body(self, method, head, stream):
        self.send(b"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + b"x" * 10)

    def self_location(self, method, head, stream):
        self.answer(200, b"again\n", ["Content-Location: /self-location"])

    def echo(self, method, head, stream):
        length = 0
        for line in head:
            name, _, value = line.decode("latin-1").partition(":")
            if name.strip().lower() == "content-length":
                length = int(value.strip())
        body = stream.read(length) if length else b""
        self.answer(200, b"".join(head) + b"\r\n" + body)

    def chunked(self, method, head, stream):
        self.send(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                  b"5\r\nHello\r\n7;ext=1\r\n, world\r\n0\r\nX-Trailer: t\r\n\r\n")

    def range(self, method, head, stream):
        self.send(b"HTTP/1.0 206 Partial\r\nContent-Range: bytes 10-19/100\r\n\r\n0123456789")

    def unannounced(self, method, head, stream):
        self.send(b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nuntil the end\n")

    def tunnel(self, target, stream):
        host, _, port = target.rpartition(":")
        if host not in ("127.0.0.1", "localhost", "[::1]"):
            return self.answer(403, b"loopback only\n")
        upstream = socket.create_connection(("127.0.0.1", int(port)))
        self.send(b"HTTP/1.0 200 Connection established\r\n\r\n")

        def pump(source, sink):
            try:
                while True:
                    data = source.recv(65536)
                    if not data:
                        break
                    sink.sendall(data)
            except OSError:
                pass
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

        back = threading.Thread(target=pump, args=(upstream, self.request), daemon=True)
        back.start()
        pump(self.request, upstream)
        back.join()
        upstream.close()

    ACTIONS = {
        "/silent": silent,
        "/drip": drip,
        "/bad-status": bad_status,
        "/endless-headers": endless_headers,
        "/mid-body": mid_body,
        "/self-location": self_location,
        "/echo": echo,
        "/chunked": chunked,
        "/range": range,
        "/unannounced": unannounced,
    }


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def start():
    """The running peer on 127.0.0.1 and a free port."""
    server = Server(("127.0.0.1", 0), Peer)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
