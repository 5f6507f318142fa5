#!/usr/bin/python3
"""Checks the demo platform's websocket endpoints with aiohttp's own client: echo over permessage-deflate,
whole and fragmented pushes from the control port, a ping, closes with and without a close frame, and the
frame log; then the websocket API's road: "front", "authenticate", acknowledged and answered requests,
subscriptions with their pushes, and "timeSync"."""

import asyncio
import json
import os
import signal
import ssl
import subprocess
import sys
import tempfile
import time

import aiohttp

HERE = os.path.dirname(os.path.abspath(__file__))


async def check(port, control, ca):
    context = ssl.create_default_context(cafile=ca)
    async with aiohttp.ClientSession() as session:
        async def post(path, body):
            async with session.post("http://127.0.0.1:%d%s" % (control, path), json=body) as answer:
                return await answer.json()

        url = "wss://127.0.0.1:%d/echo/raw" % port
        async with session.ws_connect(url, ssl=context, compress=15) as socket:
            assert socket._response.headers.get("Sec-WebSocket-Extensions", "").startswith("permessage-deflate")
            await socket.send_str("hello")
            assert (await socket.receive()).data == "hello"
            await socket.send_bytes(b"\x00\x01")
            assert (await socket.receive()).data == b"\x00\x01"
            assert (await post("/_demo/ws/push", {"text": "pushed"}))["sockets"] == 1
            assert (await socket.receive()).data == "pushed"
            # A fragmented push comes whole, and the compressor stays in step for what follows.
            await post("/_demo/ws/push", {"text": "fragmented " * 50, "fragments": 3})
            assert (await socket.receive()).data == "fragmented " * 50
            await post("/_demo/ws/push", {"text": "after"})
            assert (await socket.receive()).data == "after"
            await post("/_demo/ws/ping", {"data": "abc"})
            closer = asyncio.ensure_future(post("/_demo/ws/close", {"frame": True, "code": 4000}))
            closing = await socket.receive()
            assert closing.type == aiohttp.WSMsgType.CLOSE and closing.data == 4000, closing
            await closer
        async with session.ws_connect(url, ssl=context) as socket:
            await post("/_demo/ws/close", {"frame": False})
            assert (await socket.receive()).type in (aiohttp.WSMsgType.CLOSED, aiohttp.WSMsgType.ERROR)
        async with session.get("http://127.0.0.1:%d/_demo/log" % control) as answer:
            frames = [e for e in (await answer.json())["entries"] if e["kind"] == "frame"]
        assert [(f["direction"], f["data"]) for f in frames[:2]] == [("in", "hello"), ("out", "hello")], frames
        # aiohttp's client answers pings itself, and a close with 1000.
        assert ("in", "pong", "abc") in [(f["direction"], f["type"], f["data"]) for f in frames], frames
        assert ("in", "close", "1000") in [(f["direction"], f["type"], f["data"]) for f in frames], frames
        await check_api(session, post, "wss://127.0.0.1:%d/echo/websocket" % port, context)


async def check_api(session, post, url, context):
    await post("/_demo/wsapi", {"time_sync_period_ms": 50})
    await post("/_demo/wsapi/answer", {"request": "get-x", "answer": "x", "msg": {"v": 1}, "status": 2000})
    async with session.ws_connect(url, ssl=context, compress=15) as socket:
        async def receive(name):
            while True:
                envelope = json.loads((await socket.receive()).data)
                if envelope["name"] == name:
                    return envelope

        front = await receive("front")
        assert front["msg"] == "demo-front-1" and front["session_id"].startswith("session-"), front
        await socket.send_str(json.dumps({"name": "authenticate", "request_id": "1",
                                          "msg": {"ssid": "demo-test-ssid", "protocol": 3}}))
        assert (await receive("authenticated"))["msg"] is True
        await socket.send_str(json.dumps({"name": "sendMessage", "request_id": "7", "msg": {"name": "get-x"}}))
        assert (await receive("result"))["request_id"] == "7"
        answer = await receive("x")
        assert answer["request_id"] == "7" and answer["msg"] == {"v": 1} and answer["status"] == 2000, answer
        await socket.send_str(json.dumps({"name": "subscribeMessage", "request_id": "s_0", "msg": {"name": "quote"}}))
        assert (await receive("result"))["request_id"] == "s_0"
        assert (await post("/_demo/wsapi/push", {"name": "quote", "msg": {"p": 2}}))["sockets"] == 1
        assert (await receive("quote"))["msg"] == {"p": 2}
        assert isinstance((await receive("timeSync"))["msg"], int)
    await post("/_demo/wsapi", {"reset": True})


def main():
    with tempfile.TemporaryDirectory() as folder:
        port_file = os.path.join(folder, "port")
        server = subprocess.Popen([sys.executable, os.path.join(HERE, "demo_platform.py"), "--tls-dir",
                                   os.path.join(folder, "tls"), "--port-file", port_file],
                                  stdout=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 20
            while not os.path.exists(port_file) and server.poll() is None and time.monotonic() < deadline:
                time.sleep(0.05)
            with open(port_file, encoding="utf-8") as ports:
                port, control = (int(value) for value in ports.read().split())
            asyncio.run(check(port, control, os.path.join(folder, "tls", "ca.pem")))
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=20)
    print("demo platform websocket endpoints: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
