#!/usr/bin/env python3
"""Loopback HTTP server for the network tests. Binds 127.0.0.1 on a free port,
prints the port and its process id on its first line, and serves until GET
/quit, a SIGTERM, or for at most 120 seconds.

Routes: /doc.json (a JSON document), /echo (POST or PUT: the body back, with the
method in X-Method), /headers (the request headers as the body), /bytes (three
bytes 00 FF 41), /big?n=N (N bytes of 'x'), /status?code=N (that code with its
standard reason phrase, the body "status N"), /slow?s=S (the body "slow" after
S seconds), /cut (200 with Content-Length 1000, then 20 bytes and the
connection closed), /redirect?n=N (a 302 to /redirect?n=N-1; n=0 gives the body
"landed"), /half?n=N&s=S (N bytes of 'x' announced whole, the first half sent,
then the rest after S seconds), anything else 404. Requests are served side by side."""
import http.server
import os
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, content_type="text/plain", extra=()):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path == "/quit":
            self.reply(200, b"bye")
            threading.Thread(target=self.server.shutdown).start()
        elif path == "/doc.json":
            self.reply(200, b'{"name": "doc", "items": [1, 2, 3]}', "application/json")
        elif path == "/bytes":
            self.reply(200, b"\x00\xffA", "application/octet-stream")
        elif path == "/headers":
            lines = "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
            self.reply(200, lines.encode())
        elif path == "/big":
            n = int(query.partition("=")[2] or "0")
            self.reply(200, b"x" * n)
        elif path == "/slow":
            time.sleep(float(query.partition("=")[2] or "1"))
            self.reply(200, b"slow")
        elif path == "/cut":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 20)
            self.wfile.flush()
            self.close_connection = True
        elif path == "/redirect":
            n = int(query.partition("=")[2] or "0")
            if n > 0:
                self.reply(302, b"moved", extra=[("Location", "/redirect?n=%d" % (n - 1))])
            else:
                self.reply(200, b"landed")
        elif path == "/half":
            args = dict(part.partition("=")[::2] for part in query.split("&"))
            n = int(args.get("n", "2"))
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            self.wfile.write(b"x" * (n // 2))
            self.wfile.flush()
            time.sleep(float(args.get("s", "1")))
            self.wfile.write(b"x" * (n - n // 2))
        elif path == "/status":
            code = int(query.partition("=")[2] or "200")
            self.reply(code, b"status %d" % code)
        else:
            self.reply(404, b"no such page")

    def do_DELETE(self):
        self.reply(200, b"deleted", extra=[("X-Method", "DELETE")])

    def echo(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.reply(200, body, extra=[("X-Method", self.command)])

    do_POST = echo
    do_PUT = echo


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that stopped its transfer (an aborted request) is no fault here


def main():
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], os.getpid(), flush=True)
    timer = threading.Timer(120, server.shutdown)
    timer.daemon = True
    timer.start()

    server.serve_forever()
    sys.exit(0)


if __name__ == "__main__":
    main()
