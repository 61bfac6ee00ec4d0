#!/usr/bin/env python3
"""Serves the browser build (`make run-web`): the folder's files, gzip-compressed when the browser
accepts it, with the types a page, its wasm and its manifest need. 127.0.0.1 by default; --host
0.0.0.0 (or the machine's address) lets a phone on the same network open it."""
import argparse
import gzip
import http.server
import os
import socket
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".data": "application/octet-stream",
         ".json": "application/json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    cache = {}

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)

    def do_GET(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        stamp = os.stat(path).st_mtime_ns
        key = (path, stamp)
        if key not in self.cache:
            with open(path, "rb") as f:
                raw = f.read()
            self.cache[key] = (raw, gzip.compress(raw, 9))
        raw, packed = self.cache[key]
        use_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        body = packed if use_gzip else raw
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if use_gzip:
            self.send_header("Content-Encoding", "gzip")
        # The service worker keeps the offline copy; the browser asks again each time.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.wfile.write(body)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default="build-web")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--verbose", action="store_true")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit(f"{a.dir}/index.html is missing: run `make web`")
    os.chdir(a.dir)
    server = http.server.ThreadingHTTPServer((a.host, a.port), Handler)
    server.verbose = a.verbose
    shown = a.host if a.host not in ("0.0.0.0", "") else socket.gethostbyname(socket.gethostname())
    print(f"run-web: http://{shown}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
