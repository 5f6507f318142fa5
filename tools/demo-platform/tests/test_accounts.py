"""State kept per account for one run, and answers computed from the request's body."""

import json
import os
import unittest

from harness import HERE, TEST_SSID, PlatformTestCase

with open(os.path.join(os.path.dirname(HERE), "data", "accounts.json"), encoding="utf-8") as data:
    ACCOUNTS = json.load(data)
SECOND_SSID = ACCOUNTS["accounts"][1]["token"]


def group_states(subscriptions):
    return {group["id"]: group["enabled"] for category in subscriptions["categories"] for group in category["groups"]}


class ProfileTest(PlatformTestCase):
    async def test_each_account_gets_its_own_profile_and_keeps_its_language_for_the_run(self):
        seven = await self.socket(TEST_SSID)
        eight = await self.socket(SECOND_SSID)
        for socket, entry in ((seven, ACCOUNTS["accounts"][0]), (eight, ACCOUNTS["accounts"][1])):
            profile = await socket.answer("core.get-profile", "profile", {})
            self.assertEqual(profile["status"], 2000)
            self.assertEqual(profile["msg"], {"isSuccessful": True, "result": entry["profile"]})

        changed = await seven.answer("core.change-lang", "lang-changed", {"lang": "es"})
        self.assertEqual((changed["status"], changed["msg"]), (2000, {"lang": "es"}))
        # A new connection of the same account sees the change; the other account does not.
        again = await self.socket(TEST_SSID)
        self.assertEqual((await again.answer("core.get-profile", "profile", {}))["msg"]["result"]["locale"], "es")
        self.assertEqual((await eight.answer("core.get-profile", "profile", {}))["msg"]["result"]["locale"],
                         ACCOUNTS["accounts"][1]["profile"]["locale"])

        await self.control("POST", "/_demo/accounts", {"reset": True})
        self.assertEqual((await again.answer("core.get-profile", "profile", {}))["msg"]["result"]["locale"],
                         ACCOUNTS["accounts"][0]["profile"]["locale"])

    async def test_requests_without_an_account_or_with_a_wrong_body_fail(self):
        anonymous = await self.socket()
        seven = await self.socket(TEST_SSID)
        # (socket, wire name, answer name, body)
        cases = [
            (anonymous, "core.get-profile", "profile", {}),
            (anonymous, "get-subscriptions", "subscriptions", {"transport": "desktop"}),
            (seven, "core.change-lang", "lang-changed", {}),
            (seven, "core.change-lang", "lang-changed", {"lang": 5}),
            (seven, "get-subscriptions", "subscriptions", {"platform": 140}),
            (seven, "set-group-state", "group-state", {"transport": "desktop", "group": 11}),
            (seven, "set-group-state", "group-state", {"transport": "desktop", "group": 99, "enabled": True}),
            (seven, "set-group-state", "group-state", {"transport": "desktop", "group": True, "enabled": True}),
            (seven, "set-transport-state", "transport-state", {"transport": "desktop", "enabled": "yes"}),
        ]
        for socket, name, answer_name, body in cases:
            with self.subTest(name=name, body=body, anonymous=socket is anonymous):
                answer = await socket.answer(name, answer_name, body)
                self.assertEqual(answer["status"], 4000)
                self.assertIsInstance(answer["msg"]["message"], str)
        self.assertEqual((await self.control("GET", "/_demo/accounts"))["accounts"][0]["profile"],
                         ACCOUNTS["accounts"][0]["profile"])


class PushSubscriptionsTest(PlatformTestCase):
    async def test_group_and_transport_switches_stay_with_the_account_and_transport(self):
        seven = await self.socket(TEST_SSID)
        eight = await self.socket(SECOND_SSID)
        initial = group_states(ACCOUNTS["push_subscriptions"])
        body = {"platform": 140, "locale": "en_US", "transport": "desktop"}
        self.assertEqual((await seven.answer("get-subscriptions", "subscriptions", body))["msg"],
                         ACCOUNTS["push_subscriptions"])

        switched = {"transport": "desktop", "group": 11, "enabled": False}
        self.assertEqual((await seven.answer("set-group-state", "group-state", switched))["msg"], switched)
        turned_off = {"transport": "desktop", "enabled": False}
        self.assertEqual((await seven.answer("set-transport-state", "transport-state", turned_off))["msg"],
                         turned_off)

        now = (await seven.answer("get-subscriptions", "subscriptions", body))["msg"]
        self.assertEqual(group_states(now), {**initial, 11: False})
        self.assertIs(now["enabled"], False)
        # Another account, and another transport of the same account, are untouched.
        for socket, transport in ((eight, "desktop"), (seven, "web")):
            other = (await socket.answer("get-subscriptions", "subscriptions", {**body, "transport": transport}))
            self.assertEqual(other["msg"], ACCOUNTS["push_subscriptions"])


if __name__ == "__main__":
    unittest.main()
