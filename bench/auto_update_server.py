#!/usr/bin/env python3
"""Loopback web server of the automatic-update benchmark: a directory page of b-decks whose
times follow the real clock (/list/), the b-decks beside it and one forecast (/fst/), and a failure (503) on every third
request. The listing changes with the cycle (the n-th listing request is cycle n): one storm is
listed only in odd cycles, one only in cycles 1 to 10, one is always too old to load. What was
served goes into a log the benchmark fetches from /log (which neither counts nor fails).
Binds 127.0.0.1 on a free port, prints "http=<port>" and runs until standard input closes."""
import http.server
import os
import sys
import threading
import time

TESTDATA, FORECASTS = sys.argv[1], sys.argv[2]
LOCK = threading.Lock()
STATE = {"requests": 0, "listings": 0, "log": []}
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def storms(cycle):
    """(file name, minutes since its last change) as cycle `cycle` lists them, newest first."""
    listed = [("bwp122014.dat", 30), ("bwp112014.dat", 60)]
    if cycle % 2 == 1:
        listed.append(("bal092022.dat", 120))
    if cycle <= 10:
        listed.append(("bwp032014.dat", 180))
    listed.append(("bwp012014.dat", 800))
    return listed


def listing_time(minutes_ago):
    t = time.gmtime(time.time() - minutes_ago * 60)
    return "%02d-%s-%04d %02d:%02d" % (t.tm_mday, MONTHS[t.tm_mon - 1], t.tm_year, t.tm_hour, t.tm_min)


def page(cycle):
    rows = ['<tr><td><a href="%s">%s</a></td><td align="right">%s  </td><td align="right"> 19K</td></tr>'
            % (name, name, listing_time(age)) for name, age in storms(cycle)]
    return "\r\n".join(["<html><body><table>"] + rows + ["</table></body></html>", ""]).encode()


def bdeck(name):
    path = os.path.join(TESTDATA, name)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        data = f.read()
    if name == "bwp112014.dat":  # Halong up to 2014-08-04 06 UTC: its forecast of 00 UTC is 6 hours off
        data = b"".join(line for line in data.splitlines(True) if line.split(b",")[2].strip() <= b"2014080406")
    return data


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def reply(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/log":
            with LOCK:
                text, STATE["log"] = "".join(line + "\n" for line in STATE["log"]), []
            return self.reply(200, text.encode())
        with LOCK:
            STATE["requests"] += 1
            fail = STATE["requests"] % 3 == 0
            if path == "/list/":
                STATE["listings"] += 1
                cycle = STATE["listings"]
        folder, _, name = path.rpartition("/")
        if path == "/list/":
            entry = "list %s %s" % ("fail" if fail else "ok", ",".join("%s:%d" % s for s in storms(cycle)))
            body = page(cycle)
        elif folder == "/list" and name:
            body = bdeck(name)
            entry = "btk %s %s" % (name, "fail" if fail else ("ok" if body is not None else "missing"))
        elif folder == "/fst" and name == "wp112014.fst":
            with open(os.path.join(FORECASTS, "wp112014_2014080400.fst"), "rb") as f:
                body = f.read()
            entry = "fst %s %s" % (name, "fail" if fail else "ok")
        else:
            body = None
            entry = "other %s %s" % (path, "fail" if fail else "missing")
        with LOCK:
            STATE["log"].append(entry)
        if fail:
            return self.reply(503, b"<html><body>busy, try again</body></html>")
        if body is None:
            return self.reply(404, b"<html><body>not here</body></html>")
        return self.reply(200, body)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("http=%d" % server.server_address[1], flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
