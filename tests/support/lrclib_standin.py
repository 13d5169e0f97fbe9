#!/usr/bin/env python3
"""A stand-in LRCLIB for the fetch tests: the two routes lyricdeck-list asks, on 127.0.0.1.

Usage: lrclib_standin.py RECORDS.json [--max-requests N] [--lifetime SECONDS] [--log FILE]

RECORDS.json holds {"records": [...], "misbehave": {...}}. Each record is an LRCLIB answer
({id, trackName, artistName, albumName, duration, instrumental, plainLyrics, syncedLyrics});
"misbehave" maps a song title (compared folded, as names are) to what goes wrong when that title
is asked, on either route:
  {"kind": "wrong_json"}                 200 with a body that is not JSON
  {"kind": "wrong_types"}                200 with the record's fields of the wrong types
  {"kind": "oversize", "bytes": N}       200 with a JSON body of N bytes
  {"kind": "slow", "seconds": S}         answers after S seconds
  {"kind": "reset"}                      closes the connection without an answer
  {"kind": "busy", "times": N, "retry_after": "1"}
                                         503 (Retry-After as given, none when absent) the first N
                                         times, then the normal answer
  {"kind": "status", "code": 500}        that status with an empty JSON body

The port it picked is printed as the first line ("port N"). It ends after --max-requests requests
or --lifetime seconds, whichever comes first. --log appends one line per request: its path and
query as sent.
"""

import argparse
import json
import os
import socket
import struct
import sys
import threading
import time
import unicodedata
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


def fold(text):
    """Names compare without case, accents and punctuation: "Beyoncé!" is "beyonce"."""
    decomposed = unicodedata.normalize("NFKD", text or "")
    kept = "".join(c for c in decomposed if not unicodedata.combining(c))
    kept = "".join(c if c.isalnum() else " " for c in kept.casefold())
    return " ".join(kept.split())


def matches_get(record, title, artist, album, duration):
    if fold(record.get("trackName")) != fold(title) or fold(record.get("artistName")) != fold(artist):
        return False
    if album is not None and fold(record.get("albumName")) != fold(album):
        return False
    if duration is not None:
        try:
            if abs(float(record.get("duration") or 0) - float(duration)) > 2:
                return False
        except ValueError:
            return False
    return True


def matches_search(record, title, artist, q):
    if q is not None:
        words = fold(q).split()
        hay = " ".join(fold(record.get(k)) for k in ("trackName", "artistName", "albumName"))
        return all(w in hay.split() for w in words)
    if title is not None and fold(title) not in fold(record.get("trackName")):
        return False
    if artist is not None and fold(artist) not in fold(record.get("artistName")):
        return False
    return True


class Standin(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, records, misbehave, max_requests, log):
        super().__init__(("127.0.0.1", 0), Handler)
        self.records = records
        self.misbehave = {fold(k): v for k, v in misbehave.items()}
        self.busy_left = {k: v.get("times", 1) for k, v in self.misbehave.items() if v.get("kind") == "busy"}
        self.max_requests = max_requests
        self.requests = 0
        self.lock = threading.Lock()
        self.log = log

    def handle_error(self, request, client_address):
        pass  # a client that hung up (or a reset acted out) is no news

    def count(self, line):
        """Counts one request; True while still within the bound."""
        with self.lock:
            self.requests += 1
            if self.log:
                with open(self.log, "a", encoding="utf-8") as out:
                    out.write(line + "\n")
            if self.requests >= self.max_requests:
                threading.Thread(target=self.shutdown, daemon=True).start()
            return self.requests <= self.max_requests


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # keep-alive, as the real service

    def log_message(self, *args):
        pass

    def send(self, status, body, headers=()):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        server = self.server
        if not server.count(self.path):
            self.send(503, json.dumps({"code": 503, "name": "Closing", "message": "request bound reached"}))
            return
        url = urlsplit(self.path)
        args = {k: v[0] for k, v in parse_qs(url.query, keep_blank_values=True).items()}
        title = args.get("track_name")
        key = fold(title if title is not None else args.get("q"))
        trick = server.misbehave.get(key)
        if trick is not None and self.misbehaves(trick, key):
            return
        if url.path == "/api/get":
            self.get(args, trick)
        elif url.path == "/api/search":
            self.search(args, trick)
        else:
            self.send(404, json.dumps({"code": 404, "name": "NotFound", "message": "no such route"}))

    def misbehaves(self, trick, key):
        """Acts out a misbehaviour that replaces the answer; True when it did."""
        kind = trick.get("kind")
        if kind == "slow":
            time.sleep(float(trick.get("seconds", 5)))
            return False
        if kind == "reset":
            # An RST rather than an orderly close: linger on, for zero seconds.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            self.connection.close()
            return True
        if kind == "busy":
            with self.server.lock:
                left = self.server.busy_left.get(key, 0)
                self.server.busy_left[key] = left - 1
            if left > 0:
                after = trick.get("retry_after")
                self.send(503, "", [("Retry-After", after)] if after is not None else [])
                return True
            return False
        if kind == "wrong_json":
            self.send(200, '{"id": 1, "trackName": "cut off')
            return True
        if kind == "oversize":
            size = int(trick.get("bytes", 8 << 20))
            pad = size - len('{"id":1,"pad":""}')
            self.send(200, '{"id":1,"pad":"' + "x" * max(pad, 0) + '"}')
            return True
        if kind == "status":
            self.send(int(trick.get("code", 500)), "{}")
            return True
        return False  # wrong_types shapes the answer itself

    def shaped(self, record, trick):
        if trick is not None and trick.get("kind") == "wrong_types":
            return dict(record, duration=str(record.get("duration")), syncedLyrics=12, instrumental="no")
        return record

    def get(self, args, trick):
        title, artist = args.get("track_name"), args.get("artist_name")
        if not title or not artist:
            self.send(400, json.dumps({"code": 400, "name": "ValidationError",
                                       "message": "track_name and artist_name are required"}))
            return
        for record in self.server.records:
            if matches_get(record, title, artist, args.get("album_name"), args.get("duration")):
                self.send(200, json.dumps(self.shaped(record, trick)))
                return
        self.send(404, json.dumps({"code": 404, "name": "TrackNotFound",
                                   "message": "Failed to find specified track"}))

    def search(self, args, trick):
        title, artist, q = args.get("track_name"), args.get("artist_name"), args.get("q")
        if not title and not q:
            self.send(400, json.dumps({"code": 400, "name": "ValidationError",
                                       "message": "q or track_name is required"}))
            return
        found = [self.shaped(r, trick) for r in self.server.records if matches_search(r, title, artist, q)]
        self.send(200, json.dumps(found[:20]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("records")
    parser.add_argument("--max-requests", type=int, default=200)
    parser.add_argument("--lifetime", type=float, default=60)
    parser.add_argument("--log")
    options = parser.parse_args()
    with open(options.records, encoding="utf-8") as f:
        data = json.load(f)
    server = Standin(data.get("records", []), data.get("misbehave", {}), options.max_requests, options.log)
    print(f"port {server.server_address[1]}", flush=True)
    threading.Timer(options.lifetime, server.shutdown).start()
    try:
        server.serve_forever(poll_interval=0.1)
    finally:
        server.server_close()
    # The lifetime timer may still wait: end without it.
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
