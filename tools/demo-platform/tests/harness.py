"""The demo platform as a child process for the tests, and a websocket API client that speaks its envelopes."""

import asyncio
import json
import os
import signal
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

import aiohttp

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.join(os.path.dirname(HERE), "demo_platform.py")
TEST_SSID = "demo-test-ssid"
# Long enough for a loaded machine; an expected envelope normally comes within milliseconds.
WAIT_S = 10


class Platform:
    """The demo platform on free loopback ports, with an authority of its own in a temporary folder."""

    def __init__(self, *arguments):
        self.folder = tempfile.TemporaryDirectory()
        port_file = os.path.join(self.folder.name, "port")
        self.ca = os.path.join(self.folder.name, "tls", "ca.pem")
        self.process = subprocess.Popen([sys.executable, PROGRAM, "--tls-dir", os.path.join(self.folder.name, "tls"),
                                         "--port-file", port_file, *arguments], stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while not os.path.exists(port_file) and self.process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        with open(port_file, encoding="utf-8") as ports:
            self.port, self.control_port = (int(value) for value in ports.read().split())

    def close(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=20)
        self.folder.cleanup()

    def url(self, path):
        return "https://127.0.0.1:%d%s" % (self.port, path)

    def ssl_context(self):
        return ssl.create_default_context(cafile=self.ca)


class PlatformTestCase(unittest.IsolatedAsyncioTestCase):
    """One platform for the class; every test starts from its default settings and account states."""

    @classmethod
    def setUpClass(cls):
        cls.platform = Platform()

    @classmethod
    def tearDownClass(cls):
        cls.platform.close()

    async def asyncSetUp(self):
        # Cleanups run last first: the sockets close before their session.
        self.session = aiohttp.ClientSession()
        self.addAsyncCleanup(self.session.close)
        await self.control("POST", "/_demo/wsapi", {"reset": True, "time_sync": "silent"})
        await self.control("POST", "/_demo/accounts", {"reset": True})

    async def control(self, method, path, body=None):
        address = "http://127.0.0.1:%d%s" % (self.platform.control_port, path)
        async with self.session.request(method, address, json=body) as answer:
            return await answer.json(content_type=None)

    async def get(self, address):
        """An HTTPS GET of a path of the platform or of a whole address; its status and JSON."""
        if address.startswith("/"):
            address = self.platform.url(address)
        async with self.session.get(address, ssl=self.platform.ssl_context()) as answer:
            return answer.status, await answer.json(content_type=None)

    async def socket(self, token=None, send_results=True, platform=None):
        """A websocket API connection past "front"; logged in with `token` and asking for acknowledgements
        as the client does after its login, unless told otherwise."""
        platform = platform or self.platform
        socket = ApiSocket(await self.session.ws_connect(platform.url("/echo/websocket"),
                                                         ssl=platform.ssl_context(), compress=15))
        self.addAsyncCleanup(socket.close)
        socket.front = await socket.receive("front")
        if token is not None:
            await socket.raw("authenticate", {"ssid": token, "protocol": 3})
            self.assertIs((await socket.receive("authenticated"))["msg"], True, token)
        if send_results:
            await socket.raw("setOptions", {"sendResults": True})
        return socket

    async def push(self, **push):
        return (await self.control("POST", "/_demo/wsapi/push", push))["sockets"]


class ApiSocket:
    """Envelopes as the client writes them. Received envelopes that a call passes over are kept, in order,
    for the calls after it."""

    def __init__(self, socket):
        self.socket = socket
        self.front = None
        self.kept = []
        self.ids = iter(range(1, 1 << 30))

    async def close(self):
        await self.socket.close()

    async def raw(self, name, msg, request_id=None):
        request_id = request_id or str(next(self.ids))
        await self.socket.send_str(json.dumps({"name": name, "request_id": request_id, "local_time": 1, "msg": msg}))
        return request_id

    async def request(self, wire_name, body=None, version="1.0"):
        msg = {"name": wire_name, "version": version}
        if body is not None:
            msg["body"] = body
        return await self.raw("sendMessage", msg)

    async def subscribe(self, wire_name, routing_filters=None):
        msg = {"name": wire_name, "version": "1.0"}
        if routing_filters is not None:
            msg["params"] = {"routingFilters": routing_filters}
        return await self.raw("subscribeMessage", msg, "s_%d" % next(self.ids))

    async def unsubscribe(self, subscription_id, wire_name):
        await self.raw("unsubscribeMessage", {"name": wire_name, "version": "1.0"}, subscription_id)

    async def _next(self):
        if self.kept:
            return self.kept.pop(0)
        message = await asyncio.wait_for(self.socket.receive(), WAIT_S)
        if message.type != aiohttp.WSMsgType.TEXT:
            raise AssertionError("the socket ended: %r" % (message,))
        return json.loads(message.data)

    async def receive(self, name):
        """The next envelope of that name; those before it stay kept."""
        passed = []
        try:
            while True:
                envelope = await self._next()
                if envelope["name"] == name:
                    return envelope
                passed.append(envelope)
        finally:
            self.kept[:0] = passed

    async def until(self, name):
        """The envelopes up to the next one of that name, that one last."""
        seen = []
        while not seen or seen[-1]["name"] != name:
            seen.append(await self._next())
        return seen

    async def answer(self, wire_name, answer_name, body=None, version="1.0"):
        """Sends a request and gives its answer; the envelopes before the answer are dropped."""
        request_id = await self.request(wire_name, body, version)
        answer = (await self.until(answer_name))[-1]
        assert answer["request_id"] == request_id, answer
        return answer
