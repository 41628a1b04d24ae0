#!/usr/bin/env bash
# Serves the page of build-web/ on http://127.0.0.1:PORT/ until interrupted:
# a browser runs WebAssembly from HTTP, not from file://. PORT is 8642 by
# default; 0 takes a free one. The first line printed gives the address.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8642}
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -gt 65535 ]; then
  echo "serve-web : le port doit être un nombre de 0 à 65535, pas « $port »" >&2
  exit 2
fi
for file in index.html sprite12.js sprite12.wasm; do
  [ -f "build-web/$file" ] || { echo "serve-web : build-web/$file manque : bash tools/build-web.sh" >&2; exit 1; }
done
exec python3 -c '
import functools, http.server, sys

class Page(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8"}

    def end_headers(self):
        # A page rebuilt is the page served, without a stale copy in the cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass

try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])),
                                             functools.partial(Page, directory="build-web"))
except OSError as error:
    sys.exit(f"serve-web : le port {sys.argv[1]} ne se prend pas : {error.strerror}")
print(f"sprite12 : http://127.0.0.1:{server.server_port}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
' "$port"
