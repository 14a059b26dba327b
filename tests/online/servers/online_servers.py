#!/usr/bin/env python3
"""Loopback servers for the online tests: HTTP, HTTPS (a test CA made here with openssl),
HTTPS with a certificate for another name (each with /held/<tag>/, answered a byte now and then
until the client leaves), and three anonymous read-only FTP servers (one
without MLSD, one that sends files at 200 bytes a second). Every server binds 127.0.0.1 on a free port; the ports go to stdout as one
line. The servers run until standard input closes (the test program ended)."""
import calendar
import http.server
import logging
import os
import shutil
import ssl
import subprocess
import sys
import threading
import time

ROOT, TESTDATA, FIXTURES = sys.argv[1], sys.argv[2], sys.argv[3]
FORECASTS = os.path.join(ROOT, "fst")  # the forecast fixtures under the names the program asks for
STOP = threading.Event()
PORTS = {}


def utc(y, mo, d, h, mi):
    return calendar.timegm((y, mo, d, h, mi, 0, 0, 0, 0))


def make_certs():
    certs = os.path.join(ROOT, "certs")
    os.makedirs(certs, exist_ok=True)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]

    def run(*args):
        subprocess.run(["openssl", *args], cwd=certs, check=True, capture_output=True)

    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Loopback Test CA",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    for name, san, serial in (("good", "IP:127.0.0.1", "1001"), ("wrong", "DNS:wrong-name.invalid", "1002")):
        with open(os.path.join(certs, name + ".ext"), "w") as f:
            f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
                    "extendedKeyUsage=serverAuth\n" % san)
        run("req", *ec, "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name)
        run("x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", serial,
            "-days", "2", "-out", name + ".pem", "-extfile", name + ".ext")
    return certs


def row_old(name, when):
    return ('<tr><td valign="top"><img src="/icons/unknown.gif" alt="[   ]"></td><td><a href="%s">%s</a></td>'
            '<td align="right">%s  </td><td align="right"> 19K</td></tr>' % (name, name, when))


def row_new(name, when):
    return ('<tr><td valign="top"><img src="/icons/unknown.gif" alt="[   ]"></td><td><a href="%s">%s</a></td>'
            '<td align="right">%s  </td><td align="right"> 19K</td><td>&nbsp;</td></tr>' % (name, name, when))


HOSTILE = ['<tr><td><a href="../x">../x</a></td><td align="right">15-Sep-2023 12:00  </td></tr>',
           '<tr><td><a href="b../../x.dat">b../../x.dat</a></td><td align="right">15-Sep-2023 12:00  </td></tr>',
           '<tr><td><a href="bwp992023.dat">bwp992023.dat</a></td><td>no right cell</td></tr>']

PAGES = {
    "/jtwc/": "\r\n".join(
        ['<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">', "<html><head><title>Index of /jtwc</title></head>",
         "<body><table>", '<tr><td><a href="/">Parent Directory</a></td><td>&nbsp;</td></tr>',
         row_old("bal092022.dat", "15-Sep-2023 12:00"), row_old("bwp012014.dat", "15-Sep-2023 06:00")] + HOSTILE +
        ["</table></body></html>", ""]),
    "/nhc/": "\n".join(
        ["<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", "<html><body><h1>Index of /nhc</h1><table>",
         row_new("bal092022.dat", "2023-09-15 12:00"), row_new("bwp022014.dat", "2023-09-14 00:00"),
         "</table></body></html>", ""]),
    "/nomatch/": '<html><body><a href="bwp012014.dat">bwp012014.dat</a> no cells here\n</body></html>\n',
    "/mirror/": "\n".join(
        ["<html><head><title>Orbenwick mirror</title><script>",
         'var FN = new Array("bwp012014.dat","bal092022.dat","bwp0214.dat","b../../x.dat");',
         'var LM = new Array("2023-09-15 12:00:00","2023-09-15 06:00:00");', "</script></head></html>", ""]),
    "/mirror-nofn/": "<html><title>Orbenwick</title><body>nothing listed today</body></html>\n",
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def reply(self, code, body, ctype="text/html", length=None):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, where):
        self.send_response(302)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def stream(self, chunk, count, pause, length=None):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        try:
            for _ in range(count):
                if STOP.is_set():
                    return
                self.wfile.write(chunk)
                self.wfile.flush()
                if pause:
                    time.sleep(pause)
        except OSError:
            pass

    def hold(self, tag):
        """Answers a byte now and then until the client leaves (or the servers end): only the
        client's cancel ends the transfer. The request is marked as seen first."""
        if tag and "/" not in tag and not tag.startswith("."):
            with open(os.path.join(ROOT, "seen", tag), "w"):
                pass
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.end_headers()
        try:
            while not STOP.wait(0.25):
                self.wfile.write(b" ")
                self.wfile.flush()
        except OSError:
            pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        folder, _, name = path.rpartition("/")
        if path.startswith("/held/"):  # /held/<tag>/...: held until the client leaves
            return self.hold(path.split("/")[2])
        if path in PAGES:
            return self.reply(200, PAGES[path].encode())
        if path == "/headers":
            text = self.requestline + "\n" + "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
            return self.reply(200, text.encode(), "text/plain")
        if path == "/stall":
            STOP.wait(20)
            return
        if path == "/drop":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"WP, 01, 20")
            return
        if path == "/big":  # announced: refused from the length alone
            return self.stream(b"\0" * (1 << 20), 40, 0, (33 << 20))
        if path == "/bigstream":  # not announced: the cap ends it while it flows
            return self.stream(b"\0" * (1 << 20), 40, 0)
        if path == "/slow":
            return self.stream(b"x" * 100, 600, 0.05, 60000)
        if path == "/trickle":  # 4 bytes a second: above any low-speed limit, never done
            return self.stream(b"x", 240, 0.25, 240)
        if path.startswith("/redirect-http/"):  # to the plain server, whichever scheme asked
            return self.redirect("http://127.0.0.1:%d/%s" % (PORTS["http"], path[len("/redirect-http/"):]))
        if path.startswith("/redirect-https/"):
            return self.redirect("https://127.0.0.1:%d/%s" % (PORTS["https"], path[len("/redirect-https/"):]))
        if path == "/loop":
            return self.redirect("/loop")
        if path == "/redirect-ftp":
            return self.redirect("ftp://127.0.0.1:%d/atcf/btk/bwp012014.dat" % PORTS["ftp"])
        if path == "/redirect-ok":
            return self.redirect("/jtwc/bwp012014.dat")
        if folder == "/fst-held":  # the forecasts there are, held until the client leaves
            if name and "/" not in name and os.path.isfile(os.path.join(FORECASTS, name)):
                return self.hold("")
            return self.reply(404, b"not here")
        for prefix, base in (("/jtwc", TESTDATA), ("/nhc", TESTDATA), ("/fst", FORECASTS)):
            if folder == prefix and name and "/" not in name and not name.startswith("."):
                file = os.path.join(base, name)
                if os.path.isfile(file):
                    with open(file, "rb") as f:
                        return self.reply(200, f.read(), "text/plain")
        served = served_file(path)
        if served is not None:
            with open(served, "rb") as f:
                return self.reply(200, f.read(), "text/plain")
        self.reply(404, b"<html><body><h1>404 Not Found</h1><p>bwp012014.dat is not here</p></body></html>")


def served_file(path):
    """A file a test put under ROOT/www (LocalServers::PutServed), or None."""
    parts = path.split("/")
    if any(p in ("..", ".") or p.startswith(".") for p in parts if p):
        return None
    file = os.path.join(ROOT, "www", *[p for p in parts if p])
    return file if os.path.isfile(file) else None


def serve_http(context=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if context is not None:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def tls(certs, name):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(certs, name + ".pem"), os.path.join(certs, name + ".key"))
    return context


def make_forecasts():
    os.makedirs(FORECASTS, exist_ok=True)
    shutil.copyfile(os.path.join(FIXTURES, "wp012014.fst"), os.path.join(FORECASTS, "wp012014.fst"))
    shutil.copyfile(os.path.join(FIXTURES, "..", "forecasts", "wp112014_2014080400.fst"),
                    os.path.join(FORECASTS, "wp112014.fst"))


def make_ftp_tree():
    top = os.path.join(ROOT, "ftp")
    btk = os.path.join(top, "atcf", "btk")
    fst = os.path.join(top, "atcf", "fst")
    os.makedirs(btk, exist_ok=True)
    os.makedirs(fst, exist_ok=True)
    files = {"bwp012014.dat": utc(2023, 9, 15, 6, 0), "bal092022.dat": utc(2023, 9, 15, 12, 0),
             "bwp022014.dat": utc(2023, 9, 14, 0, 0)}
    for name, when in files.items():
        shutil.copyfile(os.path.join(TESTDATA, name), os.path.join(btk, name))
        os.utime(os.path.join(btk, name), (when, when))
    os.makedirs(os.path.join(btk, "bxx992023.dat"), exist_ok=True)  # a folder the pattern matches
    for odd in ("b..012023.dat", "readme.txt"):
        with open(os.path.join(btk, odd), "w") as f:
            f.write("not a track\n")
    for name in os.listdir(FORECASTS):
        shutil.copyfile(os.path.join(FORECASTS, name), os.path.join(fst, name))
    # A server that spells a name in capitals serves it only under that spelling.
    upper = os.path.join(top, "atcf", "upper")
    os.makedirs(upper, exist_ok=True)
    shutil.copyfile(os.path.join(TESTDATA, "bwp012014.dat"), os.path.join(upper, "Bwp012014.DAT"))
    os.utime(os.path.join(upper, "Bwp012014.DAT"), (utc(2023, 9, 15, 6, 0),) * 2)
    os.makedirs(os.path.join(top, "empty"), exist_ok=True)
    return top


def serve_ftp(top):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    quiet = logging.getLogger("pyftpdlib")
    quiet.addHandler(logging.NullHandler())  # keeps pyftpdlib from setting up its own log
    quiet.setLevel(logging.CRITICAL)
    quiet.propagate = False
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(top, perm="elr")

    class Plain(FTPHandler):
        pass

    class NoMlsd(FTPHandler):
        proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k not in ("MLSD", "MLST")}

    class SlowData(ThrottledDTPHandler):
        read_limit = 200  # bytes a second from the server's side
        write_limit = 200

    class Slow(FTPHandler):
        dtp_handler = SlowData

    servers = []
    for handler in (Plain, NoMlsd, Slow):
        handler.authorizer = authorizer
        servers.append(FTPServer(("127.0.0.1", 0), handler))
    # The servers share pyftpdlib's one I/O loop: serving one serves them all.
    threading.Thread(target=servers[0].serve_forever, kwargs={"handle_exit": False}, daemon=True).start()
    return servers[0].address[1], servers[1].address[1], servers[2].address[1]


def main():
    os.makedirs(os.path.join(ROOT, "seen"), exist_ok=True)
    certs = make_certs()
    make_forecasts()
    PORTS["ftp"], PORTS["ftp_nomlsd"], PORTS["ftp_slow"] = serve_ftp(make_ftp_tree())
    PORTS["http"] = serve_http()
    PORTS["https"] = serve_http(tls(certs, "good"))
    PORTS["https_wrong"] = serve_http(tls(certs, "wrong"))
    print(" ".join("%s=%d" % kv for kv in PORTS.items()) + " ca=" + os.path.join(certs, "ca.pem"), flush=True)
    sys.stdin.read()
    STOP.set()
    os._exit(0)


if __name__ == "__main__":
    main()
