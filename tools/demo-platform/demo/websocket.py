"""The websocket endpoint "/echo/websocket" (permessage-deflate when the client offers it): it echoes every
text and binary message, and the control port can push messages and close the sockets.

POST /_demo/ws/push  {"text": "..."}                 sends to every open socket
POST /_demo/ws/close {"frame": true, "code": 1000}   closes every socket, with or without a close frame
"""

import asyncio

from aiohttp import WSMsgType, web


def add_routes(app, state):
    sockets = state.sockets

    async def echo(request):
        socket = web.WebSocketResponse(compress=True, autoping=True)
        await socket.prepare(request)
        # The connection under it, for closing without a close frame.
        socket.demo_transport = request.transport
        sockets.add(socket)
        try:
            async for message in socket:
                kind = "text" if message.type == WSMsgType.TEXT else "binary"
                if message.type not in (WSMsgType.TEXT, WSMsgType.BINARY):
                    continue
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
        # A close asked for by the control port ends the loop above; the frame is sent here, with its code.
        await socket.close(code=getattr(socket, "demo_close_code", 1000))
        return socket

    async def push(request):
        wanted = await request.json()
        text = str(wanted.get("text", ""))
        for socket in list(sockets):
            await socket.send_str(text)
            state.log.frame("/echo/websocket", "out", "text", text)
        return web.json_response({"sockets": len(sockets)})

    async def close(request):
        wanted = await request.json()
        with_frame = bool(wanted.get("frame", True))
        code = int(wanted.get("code", 1000))
        count = len(sockets)
        for socket in list(sockets):
            if with_frame:
                socket.demo_close_code = code
                await socket.close(code=code)
            elif socket.demo_transport is not None:
                socket.demo_transport.abort()
            sockets.discard(socket)
        return web.json_response({"closed": count})

    app.router.add_get("/echo/websocket", echo)
    state.control_routes.append(("POST", "/_demo/ws/push", push))
    state.control_routes.append(("POST", "/_demo/ws/close", close))
