#!/usr/bin/env python3
"""The answers that http_get.exe asks for, on 127.0.0.1: plain, missing, busy, too big (with and
without a length), compressed, slow, cut off, not HTTP, and echoes of the path and the User-Agent.

Usage: http_get_server.py PORT_FILE
Writes "PORT REFUSED_PORT" to PORT_FILE once listening; REFUSED_PORT had a listener a moment ago
and has none now. Ends after 60 s or 60 requests, whichever comes first.
"""
import gzip
import http.server
import io
import os
import socket
import struct
import sys
import threading
import time

LIFETIME_S = 60
MOST_REQUESTS = 60
BIG = 200_000

requests_seen = threading.Semaphore(0)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        requests_seen.release()
        self.close_connection = True
        path = self.path
        if path == "/ok":
            self.answer(200, b"lyrics for everyone\n")
        elif path == "/missing":
            self.answer(404, b"no such song\n")
        elif path == "/busy":
            self.answer(503, b"come back later\n", [("Retry-After", "7")])
        elif path == "/big":
            self.answer(200, b"x" * BIG)
        elif path == "/big-chunked":
            self.big_chunked()
        elif path == "/slow":
            self.slow()
        elif path == "/reset":
            self.reset()
        elif path == "/not-http":
            self.wfile.write(b"hello there\r\n\r\n")
        elif path.startswith("/echo/"):
            self.answer(200, path.encode("ascii"))
        elif path == "/gzip":
            # Compressed only for a client that said it can undo it.
            if "gzip" in self.headers.get("Accept-Encoding", ""):
                self.answer(200, gzip.compress(b"lyrics, packed\n"), [("Content-Encoding", "gzip")])
            else:
                self.answer(200, b"lyrics, packed\n")
        elif path == "/agent":
            self.answer(200, self.headers.get("User-Agent", "").encode("utf-8"))
        else:
            self.answer(400, b"unknown case\n")

    def big_chunked(self):
        self.send_response(200)
        self.send_header("Transfer-Encoding", "chunked")
        self.send_header("Connection", "close")
        self.end_headers()
        piece = b"y" * 10_000
        for _ in range(BIG // len(piece)):
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        self.wfile.write(b"0\r\n\r\n")

    def slow(self):
        # A byte every 100 ms: no single read waits long, only the whole answer does.
        self.send_response(200)
        self.send_header("Content-Length", "100")
        self.send_header("Connection", "close")
        self.end_headers()
        for _ in range(100):
            self.wfile.write(b"z")
            self.wfile.flush()
            time.sleep(0.1)

    def reset(self):
        # Closed with a reset instead of an answer; what the handler would still write goes nowhere.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()
        self.wfile = io.BytesIO()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up (the slow and stopped cases) is expected.
        if not isinstance(sys.exc_info()[1], OSError):
            super().handle_error(request, client_address)


def main():
    server = Server(("127.0.0.1", 0), Handler)
    spare = socket.socket()
    spare.bind(("127.0.0.1", 0))
    refused_port = spare.getsockname()[1]
    spare.close()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(sys.argv[1] + ".tmp", "w") as f:
        f.write("%d %d\n" % (server.server_address[1], refused_port))
    os.replace(sys.argv[1] + ".tmp", sys.argv[1])
    deadline = time.monotonic() + LIFETIME_S
    for _ in range(MOST_REQUESTS):
        if not requests_seen.acquire(timeout=max(0.0, deadline - time.monotonic())):
            break
    server.shutdown()


if __name__ == "__main__":
    main()
