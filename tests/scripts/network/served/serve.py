"""Runs one golden network script against servers of its own on loopback: nginx (a
generated configuration in a temporary folder; plain HTTP on 127.0.0.1 and ::1, and TLS
with certificates made here: trusted, for a wrong name, self-signed) and the tests' own
peer (peer.py). The script gets, as arguments: the nginx port, the peer port, the TLS
port, the wrong-name TLS port, the self-signed TLS port and a scratch folder. Every server
is stopped by its PID afterwards.

Usage: serve.py CMAKE SCRIVEL SCRIPT RUN_GOLDEN
With WRITE_GOLDEN=1 in the environment, the script's output is written to its .out file
instead of compared (check it by hand before committing)."""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

import peer  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import harness  # noqa: E402

NGINX = shutil.which("nginx", path="/usr/sbin:/usr/bin:/sbin:/bin") or "nginx"


free_port = harness.free_port


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """A test CA, a server certificate it signs for localhost, 127.0.0.1 and ::1, one it
    signs for another name, and a self-signed one nobody trusts."""
    key = os.path.join(folder, "key.pem")
    run("openssl", "ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", key)
    ca = os.path.join(folder, "ca.pem")
    run("openssl", "req", "-x509", "-new", "-key", key, "-subj", "/CN=Tavolin Test CA", "-days", "2", "-out", ca)
    made = {}
    for name, san in (("good", "DNS:localhost,IP:127.0.0.1,IP:::1"), ("wrong", "DNS:wrong.invalid")):
        request = os.path.join(folder, name + ".csr")
        cert = os.path.join(folder, name + ".pem")
        run("openssl", "req", "-new", "-key", key, "-subj", "/CN=" + name, "-out", request)
        ext = os.path.join(folder, name + ".ext")
        with open(ext, "w") as f:
            f.write("subjectAltName=%s\n" % san)
        run("openssl", "x509", "-req", "-in", request, "-CA", ca, "-CAkey", key, "-CAcreateserial",
            "-days", "2", "-extfile", ext, "-out", cert)
        made[name] = cert
    made["untrusted"] = os.path.join(folder, "untrusted.pem")
    run("openssl", "req", "-x509", "-new", "-key", key, "-subj", "/CN=localhost", "-days", "2",
        "-addext", "subjectAltName=IP:127.0.0.1", "-out", made["untrusted"])
    return ca, key, made


def make_site(www):
    os.makedirs(os.path.join(www, "dir"))
    with open(os.path.join(www, "small.txt"), "w") as f:
        f.write("hello, world\n")
    with open(os.path.join(www, "dir", "page.html"), "w") as f:
        f.write("<p>page</p>\n")
    with open(os.path.join(www, "big.bin"), "wb") as f:
        f.write(b"0123456789abcdef" * (4 * 1024 * 1024 // 16))


def nginx_config(tmp, ports, key, certs):
    http, tls, wrong, untrusted = ports
    www = os.path.join(tmp, "www")
    user = "user root;\n" if os.geteuid() == 0 else ""
    temps = "".join("%s_temp_path %s;\n" % (n, os.path.join(tmp, n)) for n in
                    ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))

    def tls_server(port, cert, listen6=True):
        six = "listen [::1]:%d ssl;" % port if listen6 else ""
        return ("server { listen 127.0.0.1:%d ssl; %s ssl_certificate %s; ssl_certificate_key %s; root %s; }\n"
                % (port, six, cert, key, www))

    return (user + "daemon off;\nmaster_process off;\npid %s;\nerror_log %s warn;\n" %
            (os.path.join(tmp, "nginx.pid"), os.path.join(tmp, "error.log")) +
            "events { worker_connections 256; }\nhttp {\naccess_log off;\n" + temps +
            "types { text/plain txt; text/html html; application/octet-stream bin; }\n"
            "absolute_redirect off;\n"
            "server {\nlisten 127.0.0.1:%d; listen [::1]:%d; root %s;\n" % (http, http, www) +
            "location = /redirect { return 302 /small.txt; }\n"
            "location = /redirect-relative { return 302 dir/page.html; }\n"
            "location = /redirect-chain { return 301 /redirect; }\n"
            "location = /loop { return 302 /loop; }\n"
            "location = /moved-content { add_header Content-Location /small.txt; return 200 \"moved\\n\"; }\n"
            "location = /cookies { add_header Set-Cookie \"a=1; path=/p\"; "
            "add_header Set-Cookie \"b=2; domain=x.test; expires=Wed, 09 Jun 2021 10:18:14 GMT\"; "
            "return 200 \"cookies\\n\"; }\n"
            "location = /headers { default_type text/plain; return 200 \"accept=$http_accept connection=$http_connection "
            "auth=$http_authorization type=$content_type length=$content_length extra=$http_x_extra\\n\"; }\n"
            "}\n" + tls_server(tls, certs["good"]) + tls_server(wrong, certs["wrong"], False) +
            tls_server(untrusted, certs["untrusted"], False) + "}\n")


def wait_for(port, process, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        if process.poll() is not None:
            raise RuntimeError("nginx exited with %s" % process.returncode)
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.02)
    raise RuntimeError("nginx did not start listening")


def main():
    cmake, scrivel, script, run_golden = sys.argv[1:5]
    tmp = tempfile.mkdtemp(prefix="tavolin-net-")
    nginx = None
    server = None
    try:
        ca, key, certs = make_certificates(tmp)
        make_site(os.path.join(tmp, "www"))
        ports = [free_port() for _ in range(4)]
        config = os.path.join(tmp, "nginx.conf")
        with open(config, "w") as f:
            f.write(nginx_config(tmp, ports, key, certs))
        nginx = subprocess.Popen([NGINX, "-p", tmp, "-c", config, "-e", os.path.join(tmp, "error.log")],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for port in ports:
            wait_for(port, nginx)
        server = peer.start()
        scratch = os.path.join(tmp, "scratch")
        os.makedirs(scratch)
        args = [ports[0], server.server_address[1], ports[1], ports[2], ports[3], scratch]
        env = dict(os.environ, SSL_CERT_FILE=ca, SSL_CERT_DIR=os.path.join(tmp, "no-certs"))
        return harness.run_golden(cmake, scrivel, script, run_golden, args, env)
    finally:
        harness.stop(nginx)
        if server is not None:
            harness.stop_peers([server])
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
