#!/usr/bin/env python3
"""Packages for the asset-manager tests, and a loopback server for them.

  assets_server.py make DIR    writes the packages into DIR:
      good.zip    a.txt ("alpha") and sub/b.txt ("beta")
      evil.zip    ../evil.txt, /tmp/<DIR name>-abs.txt and ok.txt
      absolute.zip  ok.txt and /tmp/<DIR name>-abs.txt
      backslash.zip  ok.txt and sub\\..\\..\\bs.txt
      link.zip    a symbolic link entry
      broken.zip  bytes that are no zip
      longname.zip  ok.txt and an entry whose name is 1024 bytes long
      deep.zip    one file under a 1009-byte path (the longest kind that fits)
      staging.zip  ok.txt and .staging/x.txt, which would land in the
                  staging directory
      v1.zip      a.txt, c.txt and b/x.txt, each file "v1 <name>"; the
                  packages below hold "v2 <name>" files
      twice.zip   a.txt twice, then c.txt
      dot.zip     a.txt, ./a.txt, then c.txt
      file-b.zip  a.txt, a file b (where v1 has the folder b/), then c.txt
      locked.zip  a.txt and locked/y.txt
      inner.zip   a.txt and the entries package.zip and data.zip, named
                  like the downloads of the two managers
  assets_server.py serve DIR   serves the files of DIR on 127.0.0.1, a free
      port; prints the port and its process id on its first line. GET /cut_on
      makes every later file response stop after half its bytes (the length
      announced in full), /cut_off ends that, /slow/NAME sends the first
      half of file NAME, waits a second, then sends the rest, /held/NAME
      sends the first half of file NAME and the rest once /release was asked
      (or after 60 seconds), /redirect/N/NAME
      answers 302 to /redirect/N-1/NAME (N=1: to /NAME), N redirects in all, /served
      answers the number of files served so far, /quit stops the server. It stops by
      itself after 120 seconds."""
import http.server
import os
import sys
import threading
import time
import warnings
import zipfile


def make(directory):
    os.makedirs(directory, exist_ok=True)
    with zipfile.ZipFile(os.path.join(directory, "good.zip"), "w") as z:
        z.writestr("a.txt", "alpha")
        z.writestr("sub/", "")
        z.writestr("sub/b.txt", "beta")
    with zipfile.ZipFile(os.path.join(directory, "evil.zip"), "w") as z:
        z.writestr("ok.txt", "fine")
        z.writestr(zipfile.ZipInfo("../evil.txt"), "evil")
        z.writestr(zipfile.ZipInfo("/tmp/%s-abs.txt" % os.path.basename(directory)), "evil")
    with zipfile.ZipFile(os.path.join(directory, "absolute.zip"), "w") as z:
        z.writestr("ok.txt", "fine")
        z.writestr(zipfile.ZipInfo("/tmp/%s-abs.txt" % os.path.basename(directory)), "evil")
    with zipfile.ZipFile(os.path.join(directory, "backslash.zip"), "w") as z:
        z.writestr("ok.txt", "fine")
        z.writestr(zipfile.ZipInfo("sub\\..\\..\\bs.txt"), "evil")
    with zipfile.ZipFile(os.path.join(directory, "link.zip"), "w") as z:
        info = zipfile.ZipInfo("link")
        info.create_system = 3
        info.external_attr = (0o120777 << 16)
        z.writestr(info, "/etc/passwd")
    with zipfile.ZipFile(os.path.join(directory, "longname.zip"), "w") as z:
        z.writestr("ok.txt", "fine")
        z.writestr("d/" * 511 + "xy", "long")
    with zipfile.ZipFile(os.path.join(directory, "deep.zip"), "w") as z:
        z.writestr(("d" * 200 + "/") * 5 + "f.txt", "deep")
    with zipfile.ZipFile(os.path.join(directory, "staging.zip"), "w") as z:
        z.writestr("ok.txt", "fine")
        z.writestr(".staging/x.txt", "lost")
    with zipfile.ZipFile(os.path.join(directory, "v1.zip"), "w") as z:
        for name in ("a.txt", "c.txt", "b/x.txt"):
            z.writestr(name, "v1 " + name)
    warnings.simplefilter("ignore")  # zipfile warns of the name given twice
    for package, names in (("twice.zip", ["a.txt", "a.txt", "c.txt"]), ("dot.zip", ["a.txt", "./a.txt", "c.txt"]),
                           ("file-b.zip", ["a.txt", "b", "c.txt"]), ("locked.zip", ["a.txt", "locked/y.txt"]),
                           ("inner.zip", ["a.txt", "package.zip", "data.zip"])):
        with zipfile.ZipFile(os.path.join(directory, package), "w") as z:
            for name in names:
                z.writestr(zipfile.ZipInfo(name), "v2 " + name)
    with open(os.path.join(directory, "broken.zip"), "wb") as f:
        f.write(b"PK\x03\x04 this is not a zip file at all")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    cut = False
    served = 0
    lock = threading.Lock()
    released = threading.Event()

    def log_message(self, *args):
        pass

    def reply(self, code, body, length=None):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.partition("?")[0]
        if path == "/quit":
            self.reply(200, b"bye")
            threading.Thread(target=self.server.shutdown).start()
        elif path == "/cut_on":
            Handler.cut = True
            self.reply(200, b"cut")
        elif path == "/served":
            with Handler.lock:
                self.reply(200, str(Handler.served).encode())
        elif path == "/release":
            Handler.released.set()
            self.reply(200, b"released")
        elif path == "/cut_off":
            Handler.cut = False
            self.reply(200, b"whole")
        elif path.startswith("/redirect/"):
            n, _, name = path[len("/redirect/"):].partition("/")
            target = "/redirect/%d/%s" % (int(n) - 1, name) if int(n) > 1 else "/" + name
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            slow = path.startswith("/slow/")
            held = path.startswith("/held/")
            if slow or held:
                path = path[len("/slow"):]
            name = os.path.normpath(path.lstrip("/"))
            full = os.path.join(self.server.root, name)
            if name.startswith("..") or not os.path.isfile(full):
                self.reply(404, b"no such file")
                return
            with open(full, "rb") as f:
                body = f.read()
            with Handler.lock:
                Handler.served += 1
            if Handler.cut:
                self.reply(200, body[: len(body) // 2], length=len(body))
                self.close_connection = True
            elif slow or held:
                self.reply(200, body[: len(body) // 2], length=len(body))
                self.wfile.flush()
                if held:
                    Handler.released.wait(60)
                else:
                    time.sleep(1.0)
                self.wfile.write(body[len(body) // 2 :])
            else:
                self.reply(200, body)


class Server(http.server.ThreadingHTTPServer):
    # More than Python's 5: a client that opens several connections at once
    # would see the others dropped and tried again a second later.
    request_queue_size = 64


def serve(directory):
    server = Server(("127.0.0.1", 0), Handler)
    server.root = directory
    print(server.server_address[1], os.getpid(), flush=True)
    timer = threading.Timer(120, server.shutdown)
    timer.daemon = True
    timer.start()
    server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "serve"):
        sys.exit(__doc__)
    (make if sys.argv[1] == "make" else serve)(sys.argv[2])
