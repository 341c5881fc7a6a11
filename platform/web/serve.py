#!/usr/bin/env python3
"""Serves the browser build's site folder on 127.0.0.1: the page, its glue, the program and its
packaged assets, with the types a browser insists on (.wasm as application/wasm, or streaming
compilation refuses it). Nothing but Python's standard library.

    platform/web/serve.py --root build/web/site [--port 8000]

--port 0 takes a free port. Once listening, it prints one line, "serving http://127.0.0.1:PORT/",
and flushes it: whoever started it waits for that line, not for a time.
"""
import argparse
import functools
import http.server
import socketserver
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
    ".css": "text/css; charset=utf-8",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # A rebuilt program is seen on the next load, never an old .wasm with a new .js.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_request(self, code="-", size="-"):
        # Only what went wrong: a page load is dozens of requests nobody needs to read.
        if isinstance(code, int) and code < 400:
            return
        super().log_request(code, size)

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        sys.stderr.write("serve: " + (format % args) + "\n")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the site folder (build/web/site)")
    parser.add_argument("--port", type=int, default=8000, help="0 for a free port")
    options = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=options.root)
    with Server(("127.0.0.1", options.port), handler) as server:
        print("serving http://127.0.0.1:%d/" % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
