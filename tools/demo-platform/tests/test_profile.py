"""The profile's neighbours: currencies, FAQ, the manager's card, the data-deletion status, and the pushes of
a changed profile and of a changed currency."""

import json
import os

from harness import HERE, TEST_SSID, PlatformTestCase

with open(os.path.join(os.path.dirname(HERE), "data", "profile.json"), encoding="utf-8") as data:
    PROFILE = json.load(data)


class ProfileDataTest(PlatformTestCase):
    async def asyncSetUp(self):
        await super().asyncSetUp()
        await self.control("POST", "/_demo/profile", {"reset": True})

    async def test_the_lists_and_cards_come_from_the_data_file(self):
        socket = await self.socket(TEST_SSID)
        listed = await socket.answer("get-currencies-list", "currencies-list", {}, "5.0")
        self.assertEqual(listed["msg"]["currencies"], PROFILE["currencies"])
        self.assertEqual(len({entry["id"] for entry in PROFILE["currencies"]}), len(PROFILE["currencies"]))
        euro = await socket.answer("get-currency", "currency", {"name": "EUR"}, "5.0")
        self.assertEqual((euro["status"], euro["msg"]["id"]), (2000, 2))
        unknown = await socket.answer("get-currency", "currency", {"name": "XXX"}, "5.0")
        self.assertEqual(unknown["status"], 4000)
        faq = await socket.answer("get-faq", "faq")
        self.assertEqual(faq["msg"]["items"], PROFILE["faq"])
        card = await socket.answer("chat.get-client-manager-contact-info", "client-manager-contact-info")
        self.assertEqual(card["msg"], {"isSuccessful": True, "result": PROFILE["manager"]})
        status = await socket.answer("core.get-forget-user-status", "forget-user-status")
        self.assertEqual(status["msg"]["status"], "none")

        anonymous = await self.socket()
        refused = await anonymous.answer("get-faq", "faq")
        self.assertEqual(refused["status"], 4000)

    async def test_changes_are_pushed_to_the_subscribed_sockets_of_their_account(self):
        seven = await self.socket(TEST_SSID)
        other = await self.socket("demo-test-ssid-2")
        for socket, name, filters in ((seven, "core.profile-changed", None), (seven, "currency-updated", {"name": "EUR"}),
                                      (other, "core.profile-changed", None)):
            request_id = await socket.subscribe(name, filters)
            self.assertEqual((await socket.receive("result"))["request_id"], request_id)

        sent = await self.control("POST", "/_demo/profile/changed", {"token": TEST_SSID, "changes": {"messages": 4}})
        self.assertEqual(sent["sockets"], 1)
        pushed = await seven.receive("profile-changed")
        self.assertEqual((pushed["microserviceName"], pushed["msg"]), ("core", {"messages": 4}))
        profile = await seven.answer("core.get-profile", "profile")
        self.assertEqual(profile["msg"]["result"]["messages"], 4)

        self.assertEqual((await self.control("POST", "/_demo/currencies/update", {"name": "GBP", "rate_usd": 1.3}))
                         ["sockets"], 0)
        sent = await self.control("POST", "/_demo/currencies/update", {"name": "EUR", "rate_usd": 1.1})
        self.assertEqual(sent["sockets"], 1)
        self.assertEqual((await seven.receive("currency-updated"))["msg"]["rate_usd"], 1.1)
        listed = await seven.answer("get-currencies-list", "currencies-list", {}, "5.0")
        self.assertEqual(listed["msg"]["currencies"][1]["rate_usd"], 1.1)
