"""Slow, trickling, aborted and damaged answers.

/slow?ms=N                    answers after N ms
/trickle?count=N&interval_ms=M  N bytes, one every M ms (Content-Length N)
/abort?size=N&sent=K          promises N bytes, sends K and cuts the connection
/gzip?size=N                  a gzip body of N bytes
/gzip-truncated?size=N        the first half of such a body, framed as complete (Content-Length of the half)
/bad-chunked                  chunked framing with a damaged chunk size
"""

import asyncio
import gzip

from aiohttp import web

from .faults import DroppedConnection


def _text(size):
    line = b"0123456789abcdefghijklmnopqrstuvwxyz\n"
    return (line * (size // len(line) + 1))[:size]


def _cut(transport):
    """Ends the connection without finishing the answer (the client may have gone already)."""
    if transport is not None and not transport.is_closing():
        transport.abort()
    raise DroppedConnection()


def add_routes(app, state):
    async def slow(request):
        await asyncio.sleep(int(request.query.get("ms", "1000")) / 1000)
        return web.Response(text="slow answer\n")

    async def trickle(request):
        count = int(request.query.get("count", "100"))
        interval = int(request.query.get("interval_ms", "1000")) / 1000
        response = web.StreamResponse(headers={"Content-Type": "text/plain"})
        response.content_length = count
        await response.prepare(request)
        try:
            for _ in range(count):
                await response.write(b"x")
                await asyncio.sleep(interval)
            await response.write_eof()
        except ConnectionResetError:
            raise DroppedConnection() from None  # the client went away
        return response

    async def abort(request):
        size = int(request.query.get("size", "100000"))
        sent = int(request.query.get("sent", "1000"))
        response = web.StreamResponse(headers={"Content-Type": "text/plain"})
        response.content_length = size
        transport = request.transport
        await response.prepare(request)
        await response.write(_text(sent))
        await asyncio.sleep(0.05)
        _cut(transport)

    async def gzipped(request):
        packed = gzip.compress(_text(int(request.query.get("size", "100000"))))
        return web.Response(body=packed, headers={"Content-Encoding": "gzip", "Content-Type": "text/plain",
                                                  "Cache-Control": "max-age=3600"})

    async def gzip_truncated(request):
        packed = gzip.compress(_text(int(request.query.get("size", "100000"))))
        return web.Response(body=packed[: len(packed) // 2],
                            headers={"Content-Encoding": "gzip", "Content-Type": "text/plain",
                                     "Cache-Control": "max-age=3600"})

    async def bad_chunked(request):
        transport = request.transport
        transport.write(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"
                                b"Cache-Control: max-age=3600\r\n\r\n"
                                b"5\r\nhello\r\nZZ\r\nworld\r\n0\r\n\r\n")
        await asyncio.sleep(0.05)
        _cut(transport)

    app.router.add_get("/slow", slow)
    app.router.add_get("/trickle", trickle)
    app.router.add_get("/abort", abort)
    app.router.add_get("/gzip", gzipped)
    app.router.add_get("/gzip-truncated", gzip_truncated)
    app.router.add_get("/bad-chunked", bad_chunked)
