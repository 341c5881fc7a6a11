#!/usr/bin/env python3
"""Serves the browser build's site folder on 127.0.0.1: the page, its glue, the program, its
asset packages, the service worker and the web app manifest, with the types a browser insists on
(.wasm as application/wasm, or streaming compilation refuses it; the manifest as
application/manifest+json). A client that accepts gzip gets the program, the scripts and the
packages compressed (each compressed once and kept while its file is unchanged), as a real
server would send them. Nothing but Python's standard library.

    platform/web/serve.py --root build/web/site [--port 8000] [--no-gzip] [--headers FILE]

--port 0 takes a free port. Once listening, it prints one line, "serving http://127.0.0.1:PORT/",
and flushes it: whoever started it waits for that line, not for a time. A port another program
holds is said in one line, with status 2.

--headers FILE sends each file with the headers a static host would send from FILE (the
`_headers` that platform/web/bundle.py writes: a path, "*" standing for any run of characters,
then its indented "Name: value" lines), instead of asking for every file to be revalidated.
It serves only this machine (127.0.0.1): another device reaches the game on a real host.
"""
import argparse
import datetime
import email.utils
import functools
import gzip
import http.server
import io
import os
import re
import socketserver
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
    ".css": "text/css; charset=utf-8",
    ".webp": "image/webp",
    ".webmanifest": "application/manifest+json",
}
# What gzip makes smaller: text and the program by a half or more, the packages (PNG and MP3
# inside) by 5 to 9%. Pictures are compressed already.
COMPRESSED = {".html", ".js", ".wasm", ".data", ".json", ".css", ".webmanifest"}


def read_headers(path):
    """The rules of a `_headers` file: [(pattern, [(name, value), ...]), ...], in order."""
    rules = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            text = line.rstrip("\n")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            if not text[0].isspace():
                pattern = re.compile("^" + ".*".join(re.escape(part) for part in text.strip().split("*")) + "$")
                rules.append((pattern, []))
            elif rules and ":" in text:
                name, value = text.strip().split(":", 1)
                rules[-1][1].append((name.strip(), value.strip()))
    return rules


class GzipCache:
    """Each file's gzip body, made once and kept while the file's size and time stay the same."""

    def __init__(self):
        self._lock = threading.Lock()
        self._bodies = {}

    def body(self, path, status):
        key = (path, status.st_size, status.st_mtime_ns)
        with self._lock:
            found = self._bodies.get(path)
            if found and found[0] == key:
                return found[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with self._lock:
            self._bodies[path] = (key, body)
        return body


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def __init__(self, *args, gzip_cache=None, header_rules=None, **kwargs):
        self.gzip_cache = gzip_cache
        self.header_rules = header_rules
        super().__init__(*args, **kwargs)

    def end_headers(self):
        if self.header_rules is None:
            # Every file is asked for again each time (a 304 when unchanged): a rebuilt program is
            # never an old .wasm with a new .js, and the browser sees a new sw.js and index.html at
            # once. Offline, the service worker's cache answers instead.
            self.send_header("Cache-Control", "no-cache")
        else:
            path = self.path.split("?", 1)[0].split("#", 1)[0]
            chosen = {}
            for pattern, headers in self.header_rules:
                if pattern.match(path):
                    for name, value in headers:
                        chosen[name.lower()] = (name, value)
            for name, value in chosen.values():
                self.send_header(name, value)
        super().end_headers()

    def accepts_gzip(self):
        codings = self.headers.get("Accept-Encoding", "")
        return any(c.split(";")[0].strip() == "gzip" for c in codings.split(","))

    def not_modified_since(self, status):
        since = self.headers.get("If-Modified-Since")
        if not since or "If-None-Match" in self.headers:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, IndexError, OverflowError, ValueError):
            return False
        if when.tzinfo is None:
            when = when.replace(tzinfo=datetime.timezone.utc)
        modified = datetime.datetime.fromtimestamp(status.st_mtime, datetime.timezone.utc)
        return modified.replace(microsecond=0) <= when

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        extension = os.path.splitext(path)[1].lower()
        if self.gzip_cache is None or extension not in COMPRESSED or not self.accepts_gzip():
            return super().send_head()
        try:
            status = os.stat(path)
        except OSError:
            return super().send_head()
        if not os.path.isfile(path):
            return super().send_head()
        if self.not_modified_since(status):
            self.send_response(http.server.HTTPStatus.NOT_MODIFIED)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        body = self.gzip_cache.body(path, status)
        self.send_response(http.server.HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(status.st_mtime)))
        self.end_headers()
        return io.BytesIO(body)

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

    def handle_error(self, request, client_address):
        # A page closed in the middle of a download (a browser that quits, a reload) is not a
        # fault of the server's.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the site folder (build/web/site)")
    parser.add_argument("--port", type=int, default=8000, help="0 for a free port")
    parser.add_argument("--no-gzip", action="store_true", help="send every file as it is")
    parser.add_argument("--headers", help="a _headers file to send the files' headers from")
    options = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=options.root,
                                gzip_cache=None if options.no_gzip else GzipCache(),
                                header_rules=read_headers(options.headers) if options.headers else None)
    try:
        server = Server(("127.0.0.1", options.port), handler)
    except OSError as error:
        sys.stderr.write("serve: cannot listen on 127.0.0.1:%d: %s\n" % (options.port, error.strerror or error))
        sys.exit(2)
    with server:
        print("serving http://127.0.0.1:%d/" % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
