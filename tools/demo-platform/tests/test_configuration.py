"""The configuration answer leads the client's configuration reader back to this platform."""

import unittest

from harness import PlatformTestCase


class ConfigurationTest(PlatformTestCase):
    async def test_the_addresses_it_names_are_this_platforms(self):
        status, answer = await self.get("/api/configuration")
        self.assertEqual(status, 200)
        result = answer["result"]
        api = result["trading_cluster_api"]
        websocket = result["trading_cluster_websocket"]
        self.assertEqual((api["host"], api["port"], api["protocol"]), ("127.0.0.1", self.platform.port, "https"))
        self.assertEqual((websocket["host"], websocket["port"], websocket["protocol"]),
                         ("127.0.0.1", self.platform.port, "wss"))
        self.assertEqual(result["auth_api"], "https://127.0.0.1:%d" % self.platform.port)

        # As the reader puts them together: the API host with its port, the websocket on its usual path.
        status, version = await self.get("%s://%s:%d/api/version" % (api["protocol"], api["host"], api["port"]))
        self.assertEqual((status, version["isSuccessful"]), (200, True))
        address = "%s://%s:%d/echo/websocket" % (websocket["protocol"], websocket["host"], websocket["port"])
        async with self.session.ws_connect(address, ssl=self.platform.ssl_context()) as socket:
            self.assertEqual((await socket.receive_json())["name"], "front")


if __name__ == "__main__":
    unittest.main()
