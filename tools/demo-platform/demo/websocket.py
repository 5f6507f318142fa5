"""The raw websocket endpoint "/echo/raw" (permessage-deflate when the client offers it): it echoes every
text and binary message, answers pings itself, and the control port can push messages, ping and close the
sockets. Pings, pongs and the close codes clients send are logged with the frames.

POST /_demo/ws/push  {"text": "...", "binary": false, "fragments": 1}
                                                     sends to every open socket; with "fragments" > 1 the
                                                     message goes in that many frames (compressed once
                                                     when the socket compresses)
POST /_demo/ws/ping  {"data": "..."}                 pings every open socket
POST /_demo/ws/close {"frame": true, "code": 1000}   closes every socket, with or without a close frame
"""

import asyncio
import struct

from aiohttp import WSMsgType, web

DEFLATE_TAIL = b"\x00\x00\xff\xff"
# The websocket API of the platform has the product's own path (wsapi.py).
PATH = "/echo/raw"


def _fragments(socket, payload, opcode, count):
    """The frames of one message in `count` fragments, compressed as one message when the socket
    compresses, so that the client's inflater and the socket's own compressor stay in step."""
    writer = socket._writer  # noqa: SLF001 (aiohttp sends no fragments of its own)
    rsv1 = 0
    if writer.compress:
        import zlib

        if not writer._compressobj:  # noqa: SLF001
            writer._compressobj = zlib.compressobj(level=zlib.Z_BEST_SPEED, wbits=-writer.compress)  # noqa: SLF001
        packed = writer._compressobj.compress(payload) + writer._compressobj.flush(  # noqa: SLF001
            zlib.Z_FULL_FLUSH if writer.notakeover else zlib.Z_SYNC_FLUSH)
        payload = packed[:-4] if packed.endswith(DEFLATE_TAIL) else packed
        rsv1 = 0x40
    size = max(1, -(-len(payload) // count))
    pieces = [payload[i:i + size] for i in range(0, len(payload), size)] or [b""]
    frames = []
    for index, piece in enumerate(pieces):
        first = (opcode | rsv1) if index == 0 else 0
        if index == len(pieces) - 1:
            first |= 0x80
        if len(piece) < 126:
            header = struct.pack("!BB", first, len(piece))
        elif len(piece) < 65536:
            header = struct.pack("!BBH", first, 126, len(piece))
        else:
            header = struct.pack("!BBQ", first, 127, len(piece))
        frames.append(header + piece)
    return frames


def add_routes(app, state):
    sockets = state.sockets

    async def echo(request):
        socket = web.WebSocketResponse(compress=True, autoping=False)
        await socket.prepare(request)
        # The connection under it, for closing without a close frame.
        socket.demo_transport = request.transport
        sockets.add(socket)
        try:
            async for message in socket:
                if message.type == WSMsgType.PING:
                    state.log.frame(request.path, "in", "ping", message.data)
                    await socket.pong(message.data)
                    continue
                if message.type == WSMsgType.PONG:
                    state.log.frame(request.path, "in", "pong", message.data)
                    continue
                if message.type not in (WSMsgType.TEXT, WSMsgType.BINARY):
                    continue
                kind = "text" if message.type == WSMsgType.TEXT else "binary"
                state.log.frame(request.path, "in", kind, message.data)
                faults = state.faults
                if faults.applies_to(request.path):
                    if faults.delay_ms:
                        await asyncio.sleep(faults.delay_ms / 1000)
                    if faults.drop:
                        continue
                if message.type == WSMsgType.TEXT:
                    await socket.send_str(message.data)
                else:
                    await socket.send_bytes(message.data)
                state.log.frame(request.path, "out", kind, message.data)
        finally:
            sockets.discard(socket)
        if hasattr(socket, "demo_answered"):
            # The control port closed: the connection stays until it has read the client's answer.
            await socket.demo_answered.wait()
        elif socket.close_code is not None:
            # The client closed: the code its close frame carried.
            state.log.frame(request.path, "in", "close", str(socket.close_code))
        await socket.close()
        return socket

    async def push(request):
        wanted = await request.json()
        binary = bool(wanted.get("binary", False))
        text = str(wanted.get("text", ""))
        count = int(wanted.get("fragments", 1))
        kind = "binary" if binary else "text"
        for socket in list(sockets):
            if count > 1:
                opcode = WSMsgType.BINARY if binary else WSMsgType.TEXT
                for frame in _fragments(socket, text.encode("utf-8"), opcode, count):
                    socket.demo_transport.write(frame)
            elif binary:
                await socket.send_bytes(text.encode("utf-8"))
            else:
                await socket.send_str(text)
            state.log.frame(PATH, "out", kind, text)
        return web.json_response({"sockets": len(sockets)})

    async def ping(request):
        wanted = await request.json()
        data = str(wanted.get("data", "")).encode("utf-8")
        for socket in list(sockets):
            await socket.ping(data)
            state.log.frame(PATH, "out", "ping", data)
        return web.json_response({"sockets": len(sockets)})

    async def close(request):
        wanted = await request.json()
        with_frame = bool(wanted.get("frame", True))
        code = int(wanted.get("code", 1000))
        count = len(sockets)
        for socket in list(sockets):
            if with_frame:
                socket.demo_answered = asyncio.Event()
                await socket.close(code=code)
                # The client's answer to the close frame: its code, or "none".
                answer = "none"
                try:
                    message = await asyncio.wait_for(socket._reader.read(), 5)  # noqa: SLF001
                    if message.type == WSMsgType.CLOSE:
                        answer = str(message.data)
                except Exception:  # noqa: BLE001 (no answer, whatever the reason)
                    pass
                state.log.frame(PATH, "in", "close", answer)
                socket.demo_answered.set()
            elif socket.demo_transport is not None:
                socket.demo_transport.abort()
            sockets.discard(socket)
        return web.json_response({"closed": count})

    app.router.add_get(PATH, echo)
    state.control_routes.append(("POST", "/_demo/ws/push", push))
    state.control_routes.append(("POST", "/_demo/ws/ping", ping))
    state.control_routes.append(("POST", "/_demo/ws/close", close))
