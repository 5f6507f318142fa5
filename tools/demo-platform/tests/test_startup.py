"""The start-up endpoints: what the client reads of them, their fault switches and the sinks."""

import json
import os
import sys
import unittest

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

from harness import PlatformTestCase

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from demo.startup import ALTERNATIVE_KEY  # noqa: E402


class StartupTest(PlatformTestCase):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.control("POST", "/_demo/startup", {"reset": True})

    async def raw(self, path, headers=None):
        async with self.session.get(self.platform.url(path), ssl=self.platform.ssl_context(),
                                    headers=headers or {}) as answer:
            return answer.status, await answer.read()

    async def test_appinit_and_company(self):
        status, answer = await self.get("/api/appinit")
        self.assertEqual((status, answer["country"]), (200, 194))
        status, company = await self.get("/api/v1/get/company?country_id=194")
        self.assertEqual((status, company["email"]), (200, "support@demo-trading.test"))
        status, _ = await self.get("/api/v1/get/company?country_id=1")
        self.assertEqual(status, 404)
        status, versions = await self.get("/api/v1/versions/zurered.wingl")
        self.assertEqual((status, versions["result"]["platform"]), (200, "zurered.wingl"))

    async def test_translations_answer_304_for_the_version_the_client_holds(self):
        status, routes = await self.get("/api/lang/routes")
        self.assertEqual(status, 200)
        self.assertIn("de", [language["name"] for language in routes["result"]])
        path = "/api/lang/route-translations?groups[]=desktop&groups[]=billing&route=de"
        status, answer = await self.get(path)
        self.assertEqual((status, answer["result"]["version"]), (200, "1"))
        self.assertEqual(answer["result"]["de"]["desktop.demo.groups"], "desktop,billing")
        status, body = await self.raw(path, {"if-modified-since": "1"})
        self.assertEqual((status, body), (304, b""))
        await self.control("POST", "/_demo/startup", {"translations_version": "2"})
        status, _ = await self.raw(path, {"if-modified-since": "1"})
        self.assertEqual(status, 200)

    async def test_alternative_list_deciphers_with_the_key(self):
        status, _ = await self.raw("/alternative/0/data.json.enc")
        self.assertEqual(status, 404)
        await self.control("POST", "/_demo/startup", {"alternatives": {"0": ["https://127.0.0.1:1/"]}})
        status, body = await self.raw("/alternative/0/data.json.enc")
        plain = AESGCM(bytes.fromhex(ALTERNATIVE_KEY)).decrypt(body[:12], body[12:], None)
        self.assertEqual((status, json.loads(plain)), (200, {"addresses": ["https://127.0.0.1:1/"]}))

    async def test_each_fault_switch_and_the_hit_count(self):
        cases = (("error", 500, b'{"message": "the service failed"}'), ("empty", 200, b""),
                 ("garbage", 200, b"<html>not json</html>"))
        for path, name in (("/api/configuration", "configuration"), ("/mirror/api/configuration", "mirror"),
                           ("/api/appinit", "appinit"),
                           ("/api/lang/routes", "routes")):
            for mode, status, body in cases:
                with self.subTest(name=name, mode=mode):
                    await self.control("POST", "/_demo/startup", {"faults": {name: mode}})
                    self.assertEqual(await self.raw(path), (status, body))
            await self.control("POST", "/_demo/startup", {"faults": {name: "drop"}})
            with self.assertRaises(Exception):
                await self.raw(path)
            await self.control("POST", "/_demo/startup", {"faults": {name: None}})
            self.assertEqual((await self.raw(path))[0], 200)
        state = await self.control("GET", "/_demo/startup")
        self.assertEqual(state["hits"]["appinit"], 5)

    async def test_sinks_keep_what_they_are_sent(self):
        async with self.session.post(self.platform.url("/2/httpapi"), ssl=self.platform.ssl_context(),
                                     json={"api_key": "k", "events": [{"event_type": "Sign In"}]}) as answer:
            self.assertEqual(answer.status, 200)
        state = await self.control("GET", "/_demo/startup")
        self.assertEqual(state["sinks"]["amplitude"][0]["events"][0]["event_type"], "Sign In")


if __name__ == "__main__":
    unittest.main()
