"""Feature lists over the websocket API and HTTPS, and "feature-updated" pushes."""

import json
import os
import unittest

from harness import HERE, TEST_SSID, PlatformTestCase

with open(os.path.join(os.path.dirname(HERE), "data", "features.json"), encoding="utf-8") as data:
    DATA = json.load(data)


def of_category(category):
    return [feature for feature in DATA["features"] if feature["category"] in (category, None)]


class FeatureListTest(PlatformTestCase):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.control("POST", "/_demo/features", {"reset": True})

    async def test_the_websocket_list_holds_the_category_asked_for_and_an_identity(self):
        socket = await self.socket(TEST_SSID)
        for category in ("platform-4", "platform-9"):
            with self.subTest(category=category):
                answer = await socket.answer("get-features", "features", {"category": category}, "2.0")
                self.assertEqual(answer["status"], 2000)
                self.assertEqual(answer["msg"]["features"], of_category(category))
                self.assertEqual(answer["msg"]["identity"], "demo-identity-7")
        self.assertTrue(any(f["name"] == "loyalty-program" and f["version"] == 3
                            for f in of_category("platform-4")))

    async def test_a_request_without_an_account_or_a_category_is_refused(self):
        cases = [(None, {"category": "platform-4"}), (TEST_SSID, {}), (TEST_SSID, {"category": 4})]
        for token, body in cases:
            with self.subTest(token=token, body=body):
                socket = await self.socket(token)
                answer = await socket.answer("get-features", "features", body, "2.0")
                self.assertEqual(answer["status"], 4000)
                self.assertIn("message", answer["msg"])

    async def test_the_https_list_gives_an_identity_and_forgets_unknown_ones(self):
        status, answer = await self.get("/api/v2/features?category=platform-4")
        self.assertEqual(status, 200)
        self.assertEqual(answer["features"], of_category("platform-4"))
        identity = answer["identity"]
        self.assertTrue(identity.startswith("demo-identity-anon-"))
        status, again = await self.get("/api/v2/features?category=platform-4&identity=" + identity)
        self.assertEqual((status, again["identity"]), (200, identity))
        status, unknown = await self.get("/api/v2/features?category=platform-4&identity=someone-elses")
        self.assertEqual(status, 404)
        self.assertNotIn("features", unknown)

    async def test_an_update_is_pushed_to_its_subscribers_and_kept(self):
        subscribed = await self.socket(TEST_SSID)
        other_platform = await self.socket(TEST_SSID)
        await subscribed.subscribe("feature-updated", {"category": "platform-4"})
        await other_platform.subscribe("feature-updated", {"category": "platform-9"})
        await subscribed.receive("result")
        await other_platform.receive("result")
        changed = await self.control("POST", "/_demo/features/update",
                                     {"name": "chat-vip", "status": "enabled", "params": {"room": 3}})
        self.assertEqual(changed["sockets"], 1)
        pushed = await subscribed.receive("feature-updated")
        self.assertEqual(pushed["msg"], {"name": "chat-vip", "status": "enabled", "version": 1,
                                         "category": "platform-4", "params": {"room": 3}})
        answer = await subscribed.answer("get-features", "features", {"category": "platform-4"}, "2.0")
        listed = [f for f in answer["msg"]["features"] if f["name"] == "chat-vip"]
        self.assertEqual(listed, [pushed["msg"]])
        # A new name is added; a reset brings the file's list back.
        await self.control("POST", "/_demo/features/update", {"name": "brand-new", "status": "enabled", "version": 2})
        self.assertEqual(len((await self.control("GET", "/_demo/features"))["features"]), len(DATA["features"]) + 1)
        await self.control("POST", "/_demo/features", {"reset": True})
        self.assertEqual((await self.control("GET", "/_demo/features"))["features"], DATA["features"])
        refused = await self.control("POST", "/_demo/features/update", {"status": "enabled"})
        self.assertIn("message", refused)


if __name__ == "__main__":
    unittest.main()
