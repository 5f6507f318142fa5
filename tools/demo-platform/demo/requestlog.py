"""The log of every request and websocket frame received, which tests read through the control port."""

import json
import time

from aiohttp import web

MAX_BODY = 65536


def _text(data):
    if isinstance(data, (bytes, bytearray)):
        return bytes(data[:MAX_BODY]).decode("utf-8", "replace")
    return data[:MAX_BODY]


class RequestLog:
    def __init__(self, path=None):
        self.entries = []
        self.path = path

    def add(self, entry):
        entry["time"] = time.time()
        self.entries.append(entry)
        if self.path:
            with open(self.path, "a", encoding="utf-8") as out:
                out.write(json.dumps(entry) + "\n")

    def request(self, request, body):
        peer = request.transport.get_extra_info("peername") if request.transport else None
        self.add({"kind": "request", "method": request.method, "path": request.path,
                  "peer_port": peer[1] if peer else 0,
                  "query": request.query_string, "headers": [[k, v] for k, v in request.headers.items()],
                  "body": _text(body)})

    def frame(self, path, direction, kind, data):
        self.add({"kind": "frame", "path": path, "direction": direction, "type": kind, "data": _text(data)})

    def clear(self):
        self.entries.clear()


def middleware(log, transports):
    @web.middleware
    async def record(request, handler):
        if not request.path.startswith("/_demo/"):
            if request.transport:
                transports.difference_update([t for t in transports if t.is_closing()])
                transports.add(request.transport)
            # A multipart body stays unread here: its handler reads it part by part.
            multipart = request.content_type.startswith("multipart/")
            body = b"<multipart>" if multipart else await request.read() if request.body_exists else b""
            log.request(request, body)
        return await handler(request)

    return record


def add_control_routes(app, state):
    async def read(_request):
        return web.json_response({"entries": state.log.entries})

    async def clear(_request):
        state.log.clear()
        return web.json_response({"ok": True})

    app.router.add_get("/_demo/log", read)
    app.router.add_delete("/_demo/log", clear)
