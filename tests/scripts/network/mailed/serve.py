"""Runs one golden mail script against servers of its own on 127.0.0.1: an SMTP server
(aiosmtpd) that stores every message it accepts, dovecot's POP3 server over a maildir
made here, and three misbehaving peers of the tests' own (an SMTP server that refuses in
its greeting, one that splits every reply across packets, a POP3 server that closes in
the middle of a message). The script gets, as arguments: the SMTP port, the POP3 port,
the refusing SMTP port, the splitting SMTP port, the hostile POP3 port, a scratch folder
and the folder of stored messages. Every server is stopped afterwards (dovecot by PID).

Usage: serve.py CMAKE SCRIVEL SCRIPT RUN_GOLDEN (WRITE_GOLDEN=1 writes the .out)"""

import base64
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from aiosmtpd.controller import Controller

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import harness  # noqa: E402

ROOT = os.geteuid() == 0


class Store:
    """Writes each accepted message as N.eml: the envelope lines, an empty line, the data."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        with open(os.path.join(self.folder, "%d.eml" % self.count), "wb") as f:
            f.write(b"MAIL FROM: " + envelope.mail_from.encode() + b"\r\n")
            f.write(b"RCPT TO: " + ", ".join(envelope.rcpt_tos).encode() + b"\r\n\r\n")
            f.write(envelope.original_content)
        return "250 stored"


def jis(text):
    return text.encode("iso-2022-jp")


def mailbox_messages():
    subject = "=?ISO-2022-JP?B?" + base64.b64encode(jis("日本語の件名")).decode() + "?="
    plain = (b"From: =?ISO-2022-JP?B?" + base64.b64encode(jis("送信者")) + b"?= <from@test.invalid>\r\n"
             b"To: me@test.invalid\r\nSubject: " + subject.encode() + b"\r\n"
             b"Content-Type: text/plain; charset=\"iso-2022-jp\"\r\n\r\n" + jis("本文です。") + b"\r\n"
             b"second line\r\n")
    attachment = base64.b64encode(b"%PDF-1.4 pretend\n").decode()
    multipart = ("From: from@test.invalid\r\nSubject: with attachment\r\n"
                 "Content-Type: multipart/mixed; boundary=\"XyZ\"\r\n\r\n"
                 "preamble\r\n--XyZ\r\nContent-Type: text/plain\r\n\r\nSee the report.\r\n"
                 "--XyZ\r\nContent-Type: application/pdf; name=\"..\\\\x\\\\report.pdf\"\r\n"
                 "Content-Transfer-Encoding: base64\r\n\r\n" + attachment + "\r\n"
                 "--XyZ\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; "
                 "filename=\"../../up.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                 base64.b64encode(b"up").decode() + "\r\n--XyZ--\r\n").encode()
    dots = b"Subject: dots\r\n\r\nbefore\r\n.\r\n..two\r\n.one\r\nafter\r\n"
    return [plain, multipart, dots]


def make_maildir(folder):
    for sub in ("new", "cur", "tmp"):
        os.makedirs(os.path.join(folder, sub))
    for i, message in enumerate(mailbox_messages()):
        with open(os.path.join(folder, "cur", "%d.test:2," % (1000 + i)), "wb") as f:
            f.write(message)


def dovecot_config(tmp, port):
    me_uid, me_gid = (65534, 65534) if ROOT else (os.getuid(), os.getgid())
    internal, login = ("dovecot", "dovenull") if ROOT else (os.popen("id -un").read().strip(),) * 2
    group = "dovecot" if ROOT else os.popen("id -gn").read().strip()
    with open(os.path.join(tmp, "users"), "w") as f:
        f.write("tester:{PLAIN}secret::::::\n")
    return """base_dir = {t}/run
state_dir = {t}/run
protocols = pop3
listen = 127.0.0.1
ssl = no
disable_plaintext_auth = no
log_path = {t}/dovecot.log
default_internal_user = {internal}
default_internal_group = {group}
default_login_user = {login}
first_valid_uid = 1
auth_failure_delay = 0
mail_location = maildir:{t}/maildir
passdb {{
  driver = passwd-file
  args = {t}/users
}}
userdb {{
  driver = static
  args = uid={uid} gid={gid} home={t}
}}
service pop3-login {{
  inet_listener pop3 {{
    address = 127.0.0.1
    port = {port}
  }}
  chroot =
}}
service anvil {{
  chroot =
}}
""".format(t=tmp, internal=internal, group=group, login=login, uid=me_uid, gid=me_gid, port=port)


class Hostile(harness.PeerHandler):
    """Behaviour by the server's kind: "refuse", "split" or "pop3-cut"."""

    def handle(self):
        self.request.settimeout(30)
        stream = self.request.makefile("rb")
        kind = self.server.kind
        if kind == "refuse":
            self.send(b"554 no service here\r\n")
            stream.readline()
            return
        if kind == "split":
            return self.split(stream)
        self.send(b"+OK hostile\r\n")
        while True:
            line = stream.readline()
            if not line:
                return
            if line.startswith(b"STAT"):
                self.send(b"+OK 1 100\r\n")
            elif line.startswith(b"RETR"):
                self.send(b"+OK 100 octets\r\nSubject: cut\r\n\r\nhalf a mess")
                return
            else:
                self.send(b"+OK\r\n")

    def split(self, stream):
        """Every reply in pieces; multi-line replies for HELO and DATA's verdict."""
        def pieces(data):
            self.send(data, pieces=True)
        pieces(b"220-split.test greets\r\n220 in two lines\r\n")
        while True:
            line = stream.readline()
            if not line:
                return
            if line.startswith(b"HELO"):
                pieces(b"250-split.test\r\n250-SIZE 1000\r\n250 ok\r\n")
            elif line.startswith(b"DATA"):
                pieces(b"354 go on\r\n")
                while stream.readline() not in (b".\r\n", b""):
                    pass
                pieces(b"250-queued\r\n250 as one\r\n")
            elif line.startswith(b"QUIT"):
                pieces(b"221 bye\r\n")
                return
            else:
                pieces(b"250 ok\r\n")


def wait_for(port, process, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        if process.poll() is not None:
            raise RuntimeError("dovecot exited with %s" % process.returncode)
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5) as s:
                if s.recv(100).startswith(b"+OK"):
                    return
        except OSError:
            pass
        time.sleep(0.05)
    raise RuntimeError("dovecot did not start")


def main():
    cmake, scrivel, script, run_golden = sys.argv[1:5]
    tmp = tempfile.mkdtemp(prefix="tavolin-mail-")
    dovecot = None
    smtp = None
    hostile = []
    try:
        if ROOT:
            os.chmod(tmp, 0o755)
        store = os.path.join(tmp, "stored")
        scratch = os.path.join(tmp, "scratch")
        os.makedirs(store)
        os.makedirs(scratch)
        make_maildir(os.path.join(tmp, "maildir"))
        if ROOT:
            for base, dirs, files in os.walk(os.path.join(tmp, "maildir")):
                for name in dirs + files:
                    os.chown(os.path.join(base, name), 65534, 65534)
            os.chown(os.path.join(tmp, "maildir"), 65534, 65534)
        smtp = Controller(Store(store), hostname="127.0.0.1", port=harness.free_port())
        smtp.start()
        pop3_port = harness.free_port()
        config = os.path.join(tmp, "dovecot.conf")
        with open(config, "w") as f:
            f.write(dovecot_config(tmp, pop3_port))
        dovecot = subprocess.Popen(["/usr/sbin/dovecot", "-F", "-c", config],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(pop3_port, dovecot)
        hostile = [harness.start_peer(Hostile, kind) for kind in ("refuse", "split", "pop3-cut")]
        args = [smtp.port, pop3_port] + [h.server_address[1] for h in hostile] + [scratch, store]
        return harness.run_golden(cmake, scrivel, script, run_golden, args)
    finally:
        harness.stop(dovecot)
        if smtp is not None:
            smtp.stop()
        harness.stop_peers(hostile)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
