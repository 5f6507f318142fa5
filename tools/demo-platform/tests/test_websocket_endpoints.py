"""The websocket endpoints seen with aiohttp's own client: echo over permessage-deflate, whole and
fragmented pushes from the control port, a ping, closes with and without a close frame, and the frame log;
then the websocket API's road: "front", "authenticate", an acknowledged and answered request, a
subscription with its push, and "timeSync"."""

import asyncio
import unittest

import aiohttp

from harness import TEST_SSID, PlatformTestCase


class RawEndpointTest(PlatformTestCase):
    async def test_echo_pushes_ping_closes_and_the_frame_log(self):
        await self.control("DELETE", "/_demo/log")
        url = self.platform.url("/echo/raw")
        context = self.platform.ssl_context()
        async with self.session.ws_connect(url, ssl=context, compress=15) as socket:
            self.assertTrue(socket._response.headers.get("Sec-WebSocket-Extensions", "").startswith(
                "permessage-deflate"))
            await socket.send_str("hello")
            self.assertEqual((await socket.receive()).data, "hello")
            await socket.send_bytes(b"\x00\x01")
            self.assertEqual((await socket.receive()).data, b"\x00\x01")
            self.assertEqual((await self.control("POST", "/_demo/ws/push", {"text": "pushed"}))["sockets"], 1)
            self.assertEqual((await socket.receive()).data, "pushed")
            # A fragmented push comes whole, and the compressor stays in step for what follows.
            await self.control("POST", "/_demo/ws/push", {"text": "fragmented " * 50, "fragments": 3})
            self.assertEqual((await socket.receive()).data, "fragmented " * 50)
            await self.control("POST", "/_demo/ws/push", {"text": "after"})
            self.assertEqual((await socket.receive()).data, "after")
            await self.control("POST", "/_demo/ws/ping", {"data": "abc"})
            closer = asyncio.ensure_future(self.control("POST", "/_demo/ws/close", {"frame": True, "code": 4000}))
            closing = await socket.receive()
            self.assertEqual((closing.type, closing.data), (aiohttp.WSMsgType.CLOSE, 4000))
            await closer
        async with self.session.ws_connect(url, ssl=context) as socket:
            await self.control("POST", "/_demo/ws/close", {"frame": False})
            self.assertIn((await socket.receive()).type, (aiohttp.WSMsgType.CLOSED, aiohttp.WSMsgType.ERROR))
        frames = [e for e in (await self.control("GET", "/_demo/log"))["entries"] if e["kind"] == "frame"]
        self.assertEqual([(f["direction"], f["data"]) for f in frames[:2]], [("in", "hello"), ("out", "hello")])
        seen = [(f["direction"], f["type"], f["data"]) for f in frames]
        # aiohttp's client answers pings itself, and a close with 1000.
        self.assertIn(("in", "pong", "abc"), seen)
        self.assertIn(("in", "close", "1000"), seen)


class ApiRoadTest(PlatformTestCase):
    async def test_front_login_request_subscription_and_time(self):
        await self.control("POST", "/_demo/wsapi", {"time_sync": "normal", "time_sync_period_ms": 50})
        await self.control("POST", "/_demo/wsapi/answer",
                           {"request": "get-x", "answer": "x", "msg": {"v": 1}, "status": 2000})
        socket = await self.socket()
        self.assertEqual(socket.front["msg"], "demo-front-1")
        self.assertTrue(socket.front["session_id"].startswith("session-"), socket.front)
        await socket.raw("authenticate", {"ssid": TEST_SSID, "protocol": 3})
        authenticated = await socket.receive("authenticated")
        self.assertEqual((authenticated["msg"], authenticated["client_session_id"]),
                         (True, "client-" + socket.front["session_id"]))
        asked = await socket.request("get-x")
        self.assertEqual([(e["name"], e["request_id"]) for e in await socket.until("x") if e["name"] != "timeSync"],
                         [("result", asked), ("x", asked)])
        subscribed = await socket.subscribe("quote")
        self.assertEqual((await socket.receive("result"))["request_id"], subscribed)
        self.assertEqual(await self.push(name="quote", msg={"p": 2}), 1)
        self.assertEqual((await socket.receive("quote"))["msg"], {"p": 2})
        self.assertIsInstance((await socket.receive("timeSync"))["msg"], int)


if __name__ == "__main__":
    unittest.main()
